// What the end-to-end pages check with: a value the page reads must be the one it expects, or
// the page fails naming what it read.
function expect(actual, expected, what) {
    if (actual !== expected) {
        fail(what + ": got " + actual + ", expected " + expected);
    }
}

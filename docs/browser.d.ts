// The page globals of the browser stand-in (gavrona-browser), beside the object model's
// declarations in gavrona.d.ts. Kept by hand with platform/browser/src/ScriptEngine.cpp: the
// ReferenceIsCurrent test fails when the browser defines a global this file does not declare,
// or this file declares one the browser does not define.

/** The command line's arguments after the page file; tools/demo gives the settings folder, the cache root and the map server's service address. */
declare const args: string[];
/** The page's address: the browser's --url, else the page file's own "file:" address (a local page); the page's files lie in its origin's folder of the cache root's "exports/" folder ("exports/local/" for local pages). */
declare const location: { readonly href: string };

/** What "embed" takes besides the MIME type. */
interface EmbedOptions {
    /** The window's width in pixels; 800. */
    width?: number;
    /** The window's height in pixels; 600. */
    height?: number;
    /** The screen's dots per inch; 96. */
    dpi?: number;
    /** The user agent the host reports; a Windows user agent without "Firefox". */
    userAgent?: string;
    /** How the plug-in is hosted; "npapi". */
    hosting?: "npapi" | "activex";
    /** Gives the window before the root object is asked for; false. */
    windowFirst?: boolean;
}

/** Embeds an element of the MIME type and returns its root scripting object; an unknown option is an error. */
declare function embed(mimeType: "application/x-gavronaorvalon", options?: EmbedOptions): VXSceneControl;
declare function embed(mimeType: string, options?: EmbedOptions): any;
/** Takes the element off the page as a browser does; false when it is not on the page. */
declare function unembed(element: object): boolean;
/** Runs rounds until ms of browser time have passed (0: one round that delivers what is queued); the number of queued tasks that ran. */
declare function pump(ms?: number): number;
/** Runs the browser until fn() gives a truthy value (true) or ms of browser time have passed (false). */
declare function waitFor(fn: () => unknown, ms?: number): boolean;
/** Browser time in milliseconds. */
declare function now(): number;

/** One window event for "input". */
interface PageInputEvent {
    type: "mousedown" | "mouseup" | "dblclick" | "mousemove" | "wheel" | "keydown" | "keyup" |
        "focus" | "blur" | "resize" | "setcursor";
    /** "left", "right", "middle" or 0, 1, 2; left. */
    button?: "left" | "right" | "middle" | number;
    x?: number;
    y?: number;
    /** Vertical wheel turn, 120 a notch. */
    delta?: number;
    deltaX?: number;
    /** A key name ("Enter", "Left", "a", ...) or a Windows virtual-key code. */
    key?: string | number;
    width?: number;
    height?: number;
    shift?: boolean;
    ctrl?: boolean;
    alt?: boolean;
}
/** Sends one window event to the element; whether the plug-in handled it ("resize": whether the size changed). */
declare function input(element: object, event: PageInputEvent): boolean;

/** The arguments' texts joined by blanks, one line on standard output. */
declare function print(...values: unknown[]): void;
/** As "print". */
declare const console: { log(...values: unknown[]): void };
/** Writes "page failed: message" to standard error, marks the page failed and throws. */
declare function fail(message: string): never;
/** True when two wrappers stand for the same scripting object (a === b for other values). */
declare function sameObject(a: unknown, b: unknown): boolean;
/** The script names of a scripting object, in registration order. */
declare function members(object: object): string[];
/** Calls a script method by name (for a name that is both a property and a method). */
declare function callMethod(object: object, name: string, ...values: unknown[]): any;

/** The element's window as the plug-in left it; in the NPAPI hosting as the browser sees it (its own timer ids, no cursor and no background flag). */
interface WindowInfo {
    width: number;
    height: number;
    dpiX: number;
    dpiY: number;
    cursor: number | null;
    time: number;
    timers: { [id: string]: number };
    eraseBackgroundSuppressed: boolean | null;
}
/** The element's window; null once the element has left. */
declare function windowInfo(element: object): WindowInfo | null;

/** A file's content as a string, null when it cannot be read: a file of well-formed UTF-8 as its text, any other file one character per byte (codes 0 to 255). */
declare function readFile(path: string): string | null;
/** A file's bytes, null when it cannot be read. */
declare function readBytes(path: string): Uint8Array | null;
/** Runs the script file in the page's global scope (a relative path is found in the folder of the page file). */
declare function load(path: string): void;

#include "ContentType.h"
#include "ControlApi.h"
#include "FixturePath.h"
#include "RequestLog.h"
#include "RuleBook.h"
#include "UrlText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <httplib.h>
#include <mapserver/MapServer.h>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_THREAD__)
/// cpp-httplib is a prebuilt library without ThreadSanitizer instrumentation: the sanitizer cannot
/// see the library's own synchronisation and reports the memcpy and memcmp calls it makes on its
/// buffers. This ignores only calls made from inside the library; the handlers it calls are
/// instrumented and still checked.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libcpp-httplib.so\n";
}
#endif

namespace gavrona
{
namespace
{
/// Matches every path, line breaks and NULs included.
const char* const kAnyPath = "[\\s\\S]*";

/// Worker threads; each open connection holds one (also while idle in keep-alive), so there are
/// enough for a download queue's connections and several delayed answers at once.
constexpr std::size_t kWorkerThreads = 32;

/// Seconds an idle keep-alive connection is kept (and holds its worker thread).
constexpr time_t kKeepAliveSeconds = 2;

/// Headers the HTTP library adds to a request itself.
bool isAddedByLibrary(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

/// A regular file opened for serving, with the size it had when opened; closed with the last
/// owner.
struct ServedFile
{
    ServedFile(int descriptor, std::size_t bytes) : fd(descriptor), size(bytes) {}
    ~ServedFile() { ::close(fd); }
    ServedFile(const ServedFile&) = delete;
    ServedFile& operator=(const ServedFile&) = delete;

    const int fd;
    const std::size_t size;
};

/// Opens the file for serving; null when it is not a regular file or cannot be opened. Opened
/// without waiting, so that a pipe under the root is refused and does not hold the worker.
std::shared_ptr<ServedFile> openRegularFile(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<ServedFile>(fd, static_cast<std::size_t>(info.st_size));
}

/// The whole contents of an opened file, read with one call for the size it had when opened and
/// more only when it grew meanwhile; nothing when a read fails.
std::optional<std::string> readWhole(const ServedFile& file)
{
    std::string bytes(file.size + 1, '\0');
    std::size_t have = 0;
    for (;;)
    {
        if (have == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got =
            ::pread(file.fd, bytes.data() + have, bytes.size() - have, static_cast<off_t>(have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
        {
            bytes.resize(have);
            return bytes;
        }
        have += static_cast<std::size_t>(got);
    }
}

/// The contents of a regular file; nothing when it is not one or cannot be read.
std::optional<std::string> readRegularFile(const std::filesystem::path& path)
{
    const std::shared_ptr<ServedFile> file = openRegularFile(path);
    return file ? readWhole(*file) : std::nullopt;
}

/// Bytes a served file is sent in: read into one buffer of the answering thread and written out,
/// so that answering a large file touches no new memory.
constexpr std::size_t kSendChunk = 64 * 1024;

/// What one request is answered.
struct Answer
{
    int status = 404;
    std::string body;
    /// The file sent as the body when it is not read into `body`: it is sent piece by piece as it
    /// is on the disk, as many bytes as it had when opened.
    std::shared_ptr<ServedFile> file;
    std::string contentType = "text/plain";
    std::chrono::milliseconds delay{0};
    std::optional<std::size_t> truncateAfter;
    std::chrono::milliseconds trickleInterval{0};
};
} // namespace

struct MapServer::Impl
{
    explicit Impl(Options givenOptions) : options(std::move(givenOptions)), control(rules, log) {}

    void handle(const httplib::Request& request, httplib::Response& response);
    Answer answerFromRoot(const std::string& method,
                          const std::string& path,
                          const std::string& body) const;
    void applyRule(const MapServerRule& rule, const std::string& path, Answer& answer) const;
    /// Waits for `delay` or until the server stops; false when it stops.
    bool waitDelay(std::chrono::milliseconds delay);
    void send(const Answer& answer, httplib::Response& response);

    const Options options;
    RuleBook rules;
    RequestLog log;
    ControlApi control;

    /// Serialises start and stop; held while they wait for threads.
    std::mutex lifecycleMutex;
    /// Guards the members below it; held only briefly, also by request handlers.
    mutable std::mutex stateMutex;
    std::filesystem::path root;
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    int port = 0;
    std::string lastError;

    /// Guards `stopping`; delayed answers wait on `stopWake`.
    std::mutex stopMutex;
    std::condition_variable stopWake;
    bool stopping = false;
};

void MapServer::Impl::handle(const httplib::Request& request, httplib::Response& response)
{
    RecordedRequest record;
    record.method = request.method;
    record.target = request.target;
    auto [rawPath, query] = splitTarget(request.target);
    const auto decodedPath = percentDecode(rawPath, false);
    record.path = decodedPath ? *decodedPath : rawPath;
    record.query = query;
    record.params = parseQuery(query);

    const std::string controlPrefix = kControlPrefix;
    if (options.controlApi && decodedPath &&
        decodedPath->compare(0, controlPrefix.size(), controlPrefix) == 0)
    {
        auto params = record.params;
        const auto bodyParams = parseQuery(request.body);
        params.insert(params.end(), bodyParams.begin(), bodyParams.end());
        const auto answer =
            control.handle(request.method, decodedPath->substr(controlPrefix.size()), params);
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType.c_str());
        return;
    }

    for (const auto& [name, value] : request.headers)
    {
        if (!isAddedByLibrary(name))
            record.headers.emplace_back(name, value);
    }
    record.body = request.body;

    Answer answer;
    if (decodedPath)
        answer = answerFromRoot(request.method, *decodedPath, request.body);
    if (const auto rule = rules.take(request.method, record.path))
        applyRule(*rule, record.path, answer);

    record.status = answer.status;
    log.add(std::move(record));

    if (answer.delay.count() > 0)
        waitDelay(answer.delay);
    send(answer, response);
}

Answer MapServer::Impl::answerFromRoot(const std::string& method,
                                       const std::string& path,
                                       const std::string& body) const
{
    Answer answer;
    std::filesystem::path servedRoot;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        servedRoot = root;
    }

    std::optional<std::filesystem::path> file;
    if (method == "GET" || method == "HEAD")
    {
        file = resolveFixturePath(servedRoot, path);
        std::error_code error;
        if (file && std::filesystem::is_directory(*file, error))
            file = resolveFixturePath(servedRoot, path + "/index.xml");
    }
    else if (method == "POST")
    {
        // A "<path>.expect" fixture holds the only body the path accepts; any other is refused.
        const auto expectFile = resolveFixturePath(servedRoot, path + ".expect");
        const auto expected = expectFile ? readRegularFile(*expectFile) : std::nullopt;
        if (expected && *expected != body)
        {
            answer.status = 403;
            return answer;
        }
        file = resolveFixturePath(servedRoot, path + ".post");
    }
    else
    {
        answer.status = 405;
        return answer;
    }

    answer.file = file ? openRegularFile(*file) : nullptr;
    if (!answer.file)
        return answer;
    answer.status = 200;
    answer.contentType = contentTypeFor(method == "POST" ? path : file->filename().string());
    return answer;
}

void MapServer::Impl::applyRule(const MapServerRule& rule,
                                const std::string& path,
                                Answer& answer) const
{
    // A rule shapes the body it sends: the file is read into it first.
    if (answer.file)
    {
        std::optional<std::string> contents = readWhole(*answer.file);
        answer.file.reset();
        if (contents)
            answer.body = std::move(*contents);
        else
            answer.status = 404;
    }
    if (rule.body)
    {
        answer.status = 200;
        answer.body = *rule.body;
        answer.contentType = rule.contentType.empty() ? contentTypeFor(path) : rule.contentType;
    }
    if (rule.status != 0)
    {
        answer.status = rule.status;
        if (!rule.body && (rule.status < 200 || rule.status > 299))
            answer.body.clear();
    }
    answer.delay = rule.delay;
    answer.truncateAfter = rule.truncateAfter;
    answer.trickleInterval = rule.trickleInterval;
}

bool MapServer::Impl::waitDelay(std::chrono::milliseconds delay)
{
    std::unique_lock<std::mutex> lock(stopMutex);
    return !stopWake.wait_for(lock, delay, [this] { return stopping; });
}

void MapServer::Impl::send(const Answer& answer, httplib::Response& response)
{
    response.status = answer.status;
    if (answer.trickleInterval.count() > 0 && !answer.body.empty())
    {
        // One byte per interval; the client's time-outs decide when the answer ends.
        const auto body = std::make_shared<std::string>(answer.body);
        const auto interval = answer.trickleInterval;
        response.set_content_provider(
            body->size(),
            answer.contentType.c_str(),
            [this, body, interval](std::size_t offset, std::size_t, httplib::DataSink& sink)
            {
                if (offset > 0 && !waitDelay(interval))
                    return false;
                return sink.write(body->data() + offset, 1);
            });
        return;
    }
    if (answer.file && answer.file->size > 0)
    {
        const std::shared_ptr<ServedFile> file = answer.file;
        response.set_content_provider(
            file->size,
            answer.contentType.c_str(),
            [file](std::size_t offset, std::size_t length, httplib::DataSink& sink)
            {
                // A file that shrank since it was opened ends the answer short, and the library
                // closes the connection.
                thread_local std::vector<char> chunk(kSendChunk);
                const std::size_t wanted = std::min(length, chunk.size());
                ssize_t got = 0;
                do
                    got = ::pread(file->fd, chunk.data(), wanted, static_cast<off_t>(offset));
                while (got < 0 && errno == EINTR);
                return got > 0 && sink.write(chunk.data(), static_cast<std::size_t>(got));
            });
        return;
    }
    if (!answer.truncateAfter)
    {
        response.set_content(answer.body, answer.contentType.c_str());
        return;
    }

    // Declare the whole length but send less, then fail the provider so the library closes the
    // connection without sending the rest.
    const auto body = std::make_shared<std::string>(answer.body);
    const std::size_t sent =
        std::min(*answer.truncateAfter, body->empty() ? std::size_t{0} : body->size() - 1);
    const std::size_t declared = std::max(body->size(), sent + 1);
    response.set_header("Connection", "close");
    response.set_content_provider(
        declared,
        answer.contentType.c_str(),
        [body, sent](std::size_t offset, std::size_t, httplib::DataSink& sink)
        {
            if (offset == 0 && sent > 0)
                sink.write(body->data(), sent);
            return false;
        });
}

MapServer::MapServer(Options options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

MapServer::~MapServer()
{
    stop();
}

bool MapServer::start()
{
    std::lock_guard<std::mutex> lifecycle(m_impl->lifecycleMutex);
    const auto fail = [this](const std::string& message)
    {
        std::lock_guard<std::mutex> lock(m_impl->stateMutex);
        m_impl->lastError = message;
        return false;
    };
    if (running())
        return fail("the server is already running");

    std::error_code error;
    const auto root = std::filesystem::canonical(m_impl->options.root, error);
    if (error || !std::filesystem::is_directory(root, error))
        return fail("the root is not a folder: " + m_impl->options.root.string());

    auto server = std::make_unique<httplib::Server>();
    // The library's default also sets SO_REUSEPORT, which would let a second server share a
    // busy port; keep only SO_REUSEADDR, so that a port in use refuses the bind.
    server->set_socket_options(
        [](int socket)
        {
            const int on = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
    server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    server->set_keep_alive_timeout(kKeepAliveSeconds);
    // Answers go out at once: without it a client that reuses its connection waits for the
    // delayed acknowledgement (tens of milliseconds) on every request after the first.
    server->set_tcp_nodelay(true);
    Impl* impl = m_impl.get();
    const auto handler = [impl](const httplib::Request& request, httplib::Response& response)
    { impl->handle(request, response); };
    server->Get(kAnyPath, handler);
    server->Post(kAnyPath, handler);
    server->Put(kAnyPath, handler);
    server->Patch(kAnyPath, handler);
    server->Delete(kAnyPath, handler);
    server->Options(kAnyPath, handler);

    int port = 0;
    if (m_impl->options.port == 0)
        port = server->bind_to_any_port("127.0.0.1");
    else if (server->bind_to_port("127.0.0.1", m_impl->options.port))
        port = m_impl->options.port;
    if (port <= 0)
        return fail("cannot bind 127.0.0.1 port " + std::to_string(m_impl->options.port));

    {
        std::lock_guard<std::mutex> lock(m_impl->stateMutex);
        m_impl->root = root;
    }
    {
        std::lock_guard<std::mutex> lock(m_impl->stopMutex);
        m_impl->stopping = false;
    }

    // The library's stop() only works once its accept loop runs, so wait for that; the loop
    // marks itself running first thing.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    httplib::Server* listening = server.get();
    std::thread listener(
        [listening, ended]
        {
            listening->listen_after_bind();
            *ended = true;
        });
    while (!listening->is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!listening->is_running())
    {
        listener.join();
        return fail("the server did not start listening");
    }

    std::lock_guard<std::mutex> lock(m_impl->stateMutex);
    m_impl->server = std::move(server);
    m_impl->listener = std::move(listener);
    m_impl->port = port;
    m_impl->lastError.clear();
    return true;
}

void MapServer::stop()
{
    std::lock_guard<std::mutex> lifecycle(m_impl->lifecycleMutex);
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    {
        std::lock_guard<std::mutex> lock(m_impl->stateMutex);
        server = std::move(m_impl->server);
        listener = std::move(m_impl->listener);
        m_impl->port = 0;
    }
    if (!server)
        return;
    {
        std::lock_guard<std::mutex> lock(m_impl->stopMutex);
        m_impl->stopping = true;
    }
    m_impl->stopWake.notify_all();
    server->stop();
    listener.join();
}

bool MapServer::running() const
{
    std::lock_guard<std::mutex> lock(m_impl->stateMutex);
    return m_impl->server != nullptr;
}

int MapServer::port() const
{
    std::lock_guard<std::mutex> lock(m_impl->stateMutex);
    return m_impl->port;
}

std::string MapServer::baseUrl() const
{
    const int listening = port();
    return listening == 0 ? std::string() : "http://127.0.0.1:" + std::to_string(listening);
}

std::string MapServer::url(const std::string& path) const
{
    const auto base = baseUrl();
    return base.empty() ? base : base + path;
}

std::filesystem::path MapServer::root() const
{
    std::lock_guard<std::mutex> lock(m_impl->stateMutex);
    return m_impl->root.empty() ? m_impl->options.root : m_impl->root;
}

std::string MapServer::lastError() const
{
    std::lock_guard<std::mutex> lock(m_impl->stateMutex);
    return m_impl->lastError;
}

bool MapServer::setRule(const MapServerRule& rule)
{
    return m_impl->rules.set(rule);
}

void MapServer::clearRules()
{
    m_impl->rules.clear();
}

std::size_t MapServer::ruleCount() const
{
    return m_impl->rules.size();
}

std::vector<RecordedRequest> MapServer::requests() const
{
    return m_impl->log.snapshot();
}

std::size_t MapServer::requestCount(const std::string& path) const
{
    return m_impl->log.count(path);
}

std::size_t MapServer::requestCount() const
{
    return m_impl->log.size();
}

bool MapServer::waitForRequests(const std::string& path,
                                std::size_t count,
                                std::chrono::milliseconds timeout) const
{
    return m_impl->log.waitFor(path, count, timeout);
}

void MapServer::clearRequests()
{
    m_impl->log.clear();
}

void MapServer::reset()
{
    m_impl->rules.clear();
    m_impl->log.clear();
}

} // namespace gavrona

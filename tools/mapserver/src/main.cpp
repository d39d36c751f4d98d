// gavrona-mapserver: serves a fixture folder on 127.0.0.1 until SIGINT or SIGTERM.
//
//   gavrona-mapserver --root DIR [--port N] [--port-file FILE]
//
// Prints the base URL ("http://127.0.0.1:PORT") as one line on standard output once it answers,
// writes the port in decimal to FILE when given (whole, by renaming a temporary file, and removed
// again at exit) and answers the control API under "/__control/" (src/ControlApi.h). Exit status:
// 0 after a signal, 1 when the server cannot start, 2 for a wrong command line.

#include <charconv>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mapserver/MapServer.h>
#include <optional>
#include <pthread.h>
#include <string>
#include <system_error>

namespace
{
struct CommandLine
{
    std::filesystem::path root;
    unsigned short port = 0;
    std::filesystem::path portFile;
};

const char* const kUsage = "usage: gavrona-mapserver --root DIR [--port N] [--port-file FILE]\n";

std::optional<CommandLine> readCommandLine(int argc, char** argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string value = argv[++i];
        if (option == "--root")
        {
            line.root = value;
        }
        else if (option == "--port")
        {
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), line.port);
            if (value.empty() || error != std::errc() || end != value.data() + value.size())
                return std::nullopt;
        }
        else if (option == "--port-file")
        {
            line.portFile = value;
        }
        else
        {
            return std::nullopt;
        }
    }
    if (line.root.empty())
        return std::nullopt;
    return line;
}

bool writePortFile(const std::filesystem::path& file, int port)
{
    auto temporary = file;
    temporary += ".tmp";
    {
        std::ofstream stream(temporary, std::ios::trunc);
        stream << port << "\n";
        if (!stream.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}
} // namespace

int main(int argc, char** argv)
{
    const auto line = readCommandLine(argc, argv);
    if (!line)
    {
        std::cerr << kUsage;
        return 2;
    }

    // Block the stop signals before any thread starts, so every thread inherits the mask and
    // only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    gavrona::MapServer::Options options;
    options.root = line->root;
    options.port = line->port;
    options.controlApi = true;
    gavrona::MapServer server(options);
    if (!server.start())
    {
        std::cerr << "gavrona-mapserver: " << server.lastError() << "\n";
        return 1;
    }
    if (!line->portFile.empty() && !writePortFile(line->portFile, server.port()))
    {
        std::cerr << "gavrona-mapserver: cannot write " << line->portFile.string() << "\n";
        return 1;
    }
    std::cout << server.baseUrl() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);

    server.stop();
    if (!line->portFile.empty())
    {
        std::error_code error;
        std::filesystem::remove(line->portFile, error);
    }
    return 0;
}

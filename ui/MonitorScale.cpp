#include "MonitorScale.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The probe speaks Wayland's wire protocol itself: the few requests it makes
// and events it reads are fixed, and through libwayland-client (with libffi,
// loaded for it alone) it took three times as long, a whole per cent of a
// start on GNOME.
namespace {

using Clock = std::chrono::steady_clock;

// The objects that exist from the start, or are made first; the compositor
// takes new ids only in order, so the rest are numbered as they are made.
constexpr uint32_t display = 1, registry = 2, firstSync = 3;
// Requests and events, by opcode, from wayland.xml and xdg-output-unstable-v1.xml.
constexpr uint16_t displaySync = 0, displayGetRegistry = 1, registryBind = 0, getXdgOutput = 1;
constexpr uint16_t displayError = 0, registryGlobal = 0, callbackDone = 0, outputGeometry = 0, outputMode = 1,
                   xdgOutputLogicalSize = 1;
constexpr uint32_t modeCurrent = 1;

struct Output {
    uint32_t name = 0, version = 0;  // the compositor's global
    uint32_t id = 0, xdgId = 0;      // the probe's objects for it
    int32_t modeWidth = 0, modeHeight = 0, transform = 0, logicalWidth = 0;

    // The mode is the monitor's own; the logical size is after its rotation.
    double Scale() const {
        const int32_t across = transform % 2 ? modeHeight : modeWidth;
        return logicalWidth > 0 && across > 0 ? double(across) / logicalWidth : 0;
    }
};

class Message {
public:
    Message(uint32_t object, uint16_t opcode) : words{object, opcode} {}
    Message& Uint(uint32_t value) {
        words.push_back(value);
        return *this;
    }
    Message& String(std::string_view text) {
        const size_t length = text.size() + 1;  // with its NUL, padded to whole words
        words.push_back(uint32_t(length));
        const size_t first = words.size();
        words.resize(first + (length + 3) / 4, 0);
        std::memcpy(&words[first], text.data(), text.size());
        return *this;
    }
    // The header's second word: the size in bytes over the opcode.
    const std::vector<uint32_t>& Finished() {
        words[1] |= uint32_t(words.size() * 4) << 16;
        return words;
    }

private:
    std::vector<uint32_t> words;
};

// One event's arguments, read in order from the bytes received, which keep
// no alignment; a read past the end fails the whole event.
class Arguments {
public:
    Arguments(const char* bytes, size_t size) : at(bytes), end(bytes + size) {}
    uint32_t Uint() {
        uint32_t value = 0;
        if (end - at < 4) return ok = false, value;
        std::memcpy(&value, at, 4);
        at += 4;
        return value;
    }
    int32_t Int() { return int32_t(Uint()); }
    std::string_view String() {
        const uint32_t length = Uint();  // with its NUL, padded to whole words
        const size_t padded = (size_t(length) + 3) / 4 * 4;
        if (!ok || length == 0 || padded > size_t(end - at)) return ok = false, std::string_view();
        const std::string_view text(at, length - 1);
        at += padded;
        return text;
    }
    bool ok = true;

private:
    const char* at;
    const char* end;
};

class Probe {
public:
    Probe(int connection, Clock::time_point end) : fd(connection), deadline(end) {}

    QList<double> Scales() {
        // The globals, then what the monitors tell of themselves once bound.
        Send(Message(display, displayGetRegistry).Uint(registry));
        Send(Message(display, displaySync).Uint(firstSync));
        if (!ReadUntil(firstSync) || !managerName || outputs.empty()) return {};
        const uint32_t manager = nextId++;
        Send(Message(registry, registryBind)
                 .Uint(managerName)
                 .String("zxdg_output_manager_v1")
                 .Uint(1)
                 .Uint(manager));
        for (Output& o : outputs) {
            o.id = nextId++;
            o.xdgId = nextId++;
            Send(Message(registry, registryBind).Uint(o.name).String("wl_output").Uint(o.version).Uint(o.id));
            Send(Message(manager, getXdgOutput).Uint(o.xdgId).Uint(o.id));
        }
        secondSync = nextId++;
        Send(Message(display, displaySync).Uint(secondSync));
        if (!ReadUntil(secondSync)) return {};
        QList<double> scales;
        for (const Output& o : outputs) {
            if (o.Scale() <= 0) return {};
            scales << o.Scale();
        }
        return scales;
    }

private:
    void Send(Message& message) {
        const std::vector<uint32_t>& words = message.Finished();
        const auto* bytes = reinterpret_cast<const char*>(words.data());
        outgoing.insert(outgoing.end(), bytes, bytes + words.size() * 4);
    }

    // Sends what is queued, then reads and handles events until the sync
    // request `callback` is answered, within the deadline.
    bool ReadUntil(uint32_t callback) {
        answered = 0;
        size_t sent = 0;
        while (sent < outgoing.size()) {
            const ssize_t n = send(fd, outgoing.data() + sent, outgoing.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno != EINTR) return false;
            if (n > 0) sent += size_t(n);
        }
        outgoing.clear();
        while (answered != callback) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd readable{fd, POLLIN, 0};
            const int ready = poll(&readable, 1, int(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
            std::array<char, 4096> chunk{};
            const ssize_t n = recv(fd, chunk.data(), chunk.size(), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;  // an error, or the compositor hung up
            incoming.insert(incoming.end(), chunk.data(), chunk.data() + n);
            if (!HandleEvents()) return false;
        }
        return true;
    }

    // Handles every whole event received; false on the compositor's error or a malformed event.
    bool HandleEvents() {
        size_t at = 0;
        while (incoming.size() - at >= 8) {
            std::array<uint32_t, 2> header{};
            std::memcpy(header.data(), incoming.data() + at, sizeof header);
            const size_t size = header[1] >> 16;
            if (size < 8 || size % 4) return false;
            if (incoming.size() - at < size) break;
            const Arguments arguments(incoming.data() + at + 8, size - 8);
            at += size;
            if (!Handle(header[0], uint16_t(header[1] & 0xffff), arguments)) return false;
        }
        incoming.erase(incoming.begin(), incoming.begin() + long(at));
        return true;
    }

    bool Handle(uint32_t object, uint16_t opcode, Arguments arguments) {
        if (object == display) return opcode != displayError;
        if (object == firstSync || object == secondSync) {
            if (opcode == callbackDone) answered = object;
        } else if (object == registry && opcode == registryGlobal) {
            HandleGlobal(arguments);
        } else {
            for (Output& o : outputs) HandleOutput(o, object, opcode, arguments);
        }
        return arguments.ok;
    }

    void HandleGlobal(Arguments& arguments) {
        const uint32_t name = arguments.Uint();
        const std::string_view interface = arguments.String();
        const uint32_t version = arguments.Uint();
        if (interface == "wl_output" && version >= 1) {
            // Version 2 has all the events read here; higher ones send more.
            outputs.push_back({name, version < 2 ? version : 2});
        } else if (interface == "zxdg_output_manager_v1" && !managerName) {
            managerName = name;
        }
    }

    static void HandleOutput(Output& o, uint32_t object, uint16_t opcode, Arguments& arguments) {
        if (object == o.id && opcode == outputGeometry) {
            for (int skipped = 0; skipped < 5; ++skipped) arguments.Int();  // x, y, size in mm, subpixel
            arguments.String();                                             // make
            arguments.String();                                             // model
            o.transform = arguments.Int();
        } else if (object == o.id && opcode == outputMode) {
            const uint32_t flags = arguments.Uint();
            const int32_t width = arguments.Int();
            const int32_t height = arguments.Int();
            if (arguments.ok && (flags & modeCurrent)) {
                o.modeWidth = width;
                o.modeHeight = height;
            }
        } else if (object == o.xdgId && opcode == xdgOutputLogicalSize) {
            o.logicalWidth = arguments.Int();
        }
    }

    const int fd;
    const Clock::time_point deadline;
    std::vector<char> outgoing, incoming;
    uint32_t nextId = firstSync + 1, secondSync = 0, answered = 0, managerName = 0;
    std::vector<Output> outputs;
};

// The compositor's socket, as libwayland-client finds it: a path, or a name in XDG_RUNTIME_DIR.
std::string SocketPath(const char* name) {
    if (name[0] == '/') return name;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime ? std::string(runtime) + '/' + name : std::string();
}

}  // namespace

QList<double> MonitorScales(const char* display, int deadlineMs) {
    if (!display || !*display) return {};
    const auto deadline = Clock::now() + std::chrono::milliseconds(deadlineMs);
    const std::string path = SocketPath(display);
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) return {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    QList<double> scales;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        scales = Probe(fd, deadline).Scales();
    close(fd);
    return scales;
}

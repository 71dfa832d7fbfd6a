#include "MonitorScale.h"

#include <dlfcn.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// The few parts of libwayland-client's stable ABI the probe uses, declared
// here: the library is opened only where the scale decides the platform (Qt
// links it only into its Wayland plugin), and its headers' inline requests
// would link the program against it.
struct wl_proxy;
struct wl_interface;
struct wl_message {
    const char* name;
    const char* signature;
    const wl_interface* const* types;
};
struct wl_interface {
    const char* name;
    int version;
    int method_count;
    const wl_message* methods;
    int event_count;
    const wl_message* events;
};
using Implementation = void (*)();

struct Library {
    void* handle = nullptr;
    wl_proxy* (*connect)(const char*) = nullptr;
    void (*disconnect)(wl_proxy*) = nullptr;
    int (*get_fd)(wl_proxy*) = nullptr;
    int (*flush)(wl_proxy*) = nullptr;
    int (*prepare_read)(wl_proxy*) = nullptr;
    void (*cancel_read)(wl_proxy*) = nullptr;
    int (*read_events)(wl_proxy*) = nullptr;
    int (*dispatch_pending)(wl_proxy*) = nullptr;
    wl_proxy* (*marshal_flags)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t, ...) = nullptr;
    int (*add_listener)(wl_proxy*, Implementation*, void*) = nullptr;
    void (*destroy)(wl_proxy*) = nullptr;
    uint32_t (*get_version)(wl_proxy*) = nullptr;
    const wl_interface* registry_interface = nullptr;
    const wl_interface* callback_interface = nullptr;
    const wl_interface* output_interface = nullptr;

    Library() {
        // wl_proxy_marshal_flags, the newest symbol here, is from libwayland 1.20 (Debian 12 has 1.21).
        handle = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!handle) return;
        const auto find = [this](auto& to, const char* name) {
            to = reinterpret_cast<std::remove_reference_t<decltype(to)>>(dlsym(handle, name));
            return to != nullptr;
        };
        complete =
            find(connect, "wl_display_connect") && find(disconnect, "wl_display_disconnect") &&
            find(get_fd, "wl_display_get_fd") && find(flush, "wl_display_flush") &&
            find(prepare_read, "wl_display_prepare_read") && find(cancel_read, "wl_display_cancel_read") &&
            find(read_events, "wl_display_read_events") &&
            find(dispatch_pending, "wl_display_dispatch_pending") &&
            find(marshal_flags, "wl_proxy_marshal_flags") && find(add_listener, "wl_proxy_add_listener") &&
            find(destroy, "wl_proxy_destroy") && find(get_version, "wl_proxy_get_version") &&
            find(registry_interface, "wl_registry_interface") &&
            find(callback_interface, "wl_callback_interface") &&
            find(output_interface, "wl_output_interface");
    }
    ~Library() {
        if (handle) dlclose(handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool complete = false;
};

// Requests' opcodes and flags, from wayland.xml and xdg-output-unstable-v1.xml.
constexpr uint32_t displaySync = 0, displayGetRegistry = 1, registryBind = 0, getXdgOutput = 1;
constexpr uint32_t modeCurrent = 1;

struct Output {
    wl_proxy* output = nullptr;
    wl_proxy* xdgOutput = nullptr;
    int32_t modeWidth = 0, modeHeight = 0, transform = 0, logicalWidth = 0;

    // The mode is the monitor's own; the logical size is after its rotation.
    double Scale() const {
        const int32_t across = transform % 2 ? modeHeight : modeWidth;
        return logicalWidth > 0 && across > 0 ? double(across) / logicalWidth : 0;
    }
};

// The xdg-output protocol, version 1, as wayland-scanner would write it.
// get_xdg_output's wl_output argument is checked by the compositor alone
// (by name), so its type is left open.
const wl_interface* const noTypes[] = {nullptr, nullptr};
const wl_message xdgOutputRequests[] = {{"destroy", "", noTypes}};
const wl_message xdgOutputEvents[] = {
    {"logical_position", "ii", noTypes}, {"logical_size", "ii", noTypes}, {"done", "", noTypes}};
const wl_interface xdgOutputInterface = {"zxdg_output_v1", 1, 1, xdgOutputRequests, 3, xdgOutputEvents};
const wl_interface* const getXdgOutputTypes[] = {&xdgOutputInterface, nullptr};
const wl_message managerRequests[] = {{"destroy", "", noTypes}, {"get_xdg_output", "no", getXdgOutputTypes}};
const wl_interface managerInterface = {"zxdg_output_manager_v1", 1, 2, managerRequests, 0, nullptr};

using Clock = std::chrono::steady_clock;

class Probe {
public:
    Probe(const Library& wayland, wl_proxy* connection, Clock::time_point end)
        : wl(wayland), display(connection), deadline(end) {}
    ~Probe() {
        for (const auto& o : outputs) {
            if (o->xdgOutput) wl.destroy(o->xdgOutput);
            wl.destroy(o->output);
        }
        if (manager) wl.destroy(manager);
        if (registry) wl.destroy(registry);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    QList<double> Scales() {
        registry = wl.marshal_flags(display, displayGetRegistry, wl.registry_interface,
                                    wl.get_version(display), 0, nullptr);
        if (!registry || wl.add_listener(registry, registryListener, this) != 0) return {};
        // The globals, then what the monitors tell of themselves once bound.
        if (!Roundtrip() || !manager || outputs.empty()) return {};
        for (const auto& o : outputs) {
            o->xdgOutput =
                wl.marshal_flags(manager, getXdgOutput, &xdgOutputInterface, 1, 0, nullptr, o->output);
            if (!o->xdgOutput || wl.add_listener(o->xdgOutput, xdgOutputListener, o.get()) != 0) return {};
        }
        if (!Roundtrip()) return {};
        QList<double> scales;
        for (const auto& o : outputs) {
            if (o->Scale() <= 0) return {};
            scales << o->Scale();
        }
        return scales;
    }

private:
    // A sync request answered, within the deadline.
    bool Roundtrip() {
        bool answered = false;
        wl_proxy* callback = wl.marshal_flags(display, displaySync, wl.callback_interface,
                                              wl.get_version(display), 0, nullptr);
        if (!callback) return false;
        const bool ok =
            wl.add_listener(callback, callbackListener, &answered) == 0 && DispatchUntil(answered);
        wl.destroy(callback);
        return ok;
    }

    bool DispatchUntil(const bool& answered) {
        while (!answered) {
            if (wl.prepare_read(display) != 0) {
                if (wl.dispatch_pending(display) < 0) return false;
                continue;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd readable{wl.get_fd(display), POLLIN, 0};
            int ready = 0;
            if (wl.flush(display) >= 0 && left > 0) {
                do ready = poll(&readable, 1, int(left));
                while (ready < 0 && errno == EINTR);
            }
            if (ready <= 0) {
                wl.cancel_read(display);
                return false;
            }
            if (wl.read_events(display) < 0 || wl.dispatch_pending(display) < 0) return false;
        }
        return true;
    }

    static void Global(void* data, wl_proxy* registry, uint32_t name, const char* interface,
                       uint32_t version) {
        auto& self = *static_cast<Probe*>(data);
        const Library& wl = self.wl;
        if (std::strcmp(interface, "wl_output") == 0) {
            // Version 2 has all the events read here; higher ones add more to answer.
            const uint32_t bound = version < 2 ? version : 2;
            auto o = std::make_unique<Output>();
            o->output = wl.marshal_flags(registry, registryBind, wl.output_interface, bound, 0, name,
                                         wl.output_interface->name, bound, nullptr);
            if (o->output && wl.add_listener(o->output, self.outputListener, o.get()) == 0)
                self.outputs.push_back(std::move(o));
            else if (o->output)
                wl.destroy(o->output);
        } else if (std::strcmp(interface, "zxdg_output_manager_v1") == 0 && !self.manager) {
            self.manager = wl.marshal_flags(registry, registryBind, &managerInterface, 1, 0, name,
                                            managerInterface.name, 1u, nullptr);
        }
    }
    static void GlobalRemove(void*, wl_proxy*, uint32_t) {}
    static void Answered(void* data, wl_proxy*, uint32_t) { *static_cast<bool*>(data) = true; }
    static void Geometry(void* data, wl_proxy*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                         const char*, int32_t transform) {
        static_cast<Output*>(data)->transform = transform;
    }
    static void Mode(void* data, wl_proxy*, uint32_t flags, int32_t width, int32_t height, int32_t) {
        if (!(flags & modeCurrent)) return;
        auto& o = *static_cast<Output*>(data);
        o.modeWidth = width;
        o.modeHeight = height;
    }
    static void LogicalSize(void* data, wl_proxy*, int32_t width, int32_t) {
        static_cast<Output*>(data)->logicalWidth = width;
    }
    static void Ignore(void*, wl_proxy*) {}
    static void IgnoreInt(void*, wl_proxy*, int32_t) {}
    static void IgnorePosition(void*, wl_proxy*, int32_t, int32_t) {}

    template <typename F>
    static Implementation Handler(F handler) {
        return reinterpret_cast<Implementation>(handler);
    }

    const Library& wl;
    wl_proxy* const display;
    const Clock::time_point deadline;
    wl_proxy* registry = nullptr;
    wl_proxy* manager = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
    // What each kind of object answers its events with, in the protocols' order:
    // wl_registry, wl_callback, wl_output (version 2), zxdg_output_v1 (version 1).
    Implementation registryListener[2] = {Handler(Global), Handler(GlobalRemove)};
    Implementation callbackListener[1] = {Handler(Answered)};
    Implementation outputListener[4] = {Handler(Geometry), Handler(Mode), Handler(Ignore),
                                        Handler(IgnoreInt)};
    Implementation xdgOutputListener[3] = {Handler(IgnorePosition), Handler(LogicalSize), Handler(Ignore)};
};

}  // namespace

QList<double> MonitorScales(const char* display, int deadlineMs) {
    if (!display || !*display) return {};
    const auto deadline = Clock::now() + std::chrono::milliseconds(deadlineMs);
    const Library wayland;
    if (!wayland.complete) return {};
    wl_proxy* connection = wayland.connect(display);
    if (!connection) return {};
    QList<double> scales = Probe(wayland, connection, deadline).Scales();
    wayland.disconnect(connection);
    return scales;
}

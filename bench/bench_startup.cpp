// SPDX-License-Identifier: GPL-3.0-or-later
// How soon the window maps, against a minimal Qt Widgets program started the same way and
// against the window's own design shown with none of the tool's work, and how soon the process
// ends once its window is closed:
//   bench_startup DORVEL MINIMAL_WINDOW BARE_WINDOW DEMO_FOLDER [ROUNDS]
// All run on an X server of the benchmark's own (Xvfb), with no window manager, in turns.
// The window is closed as a window manager closes it, by WM_DELETE_WINDOW.
#include "Median.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

struct Display
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t protocols = 0;
    xcb_atom_t deleteWindow = 0;
};

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : 0;
    free(reply);
    return found;
}

// The next top-level window mapped, or 0 when none came within the time.
xcb_window_t nextMapped(const Display& display, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            const xcb_window_t window = mapped && !map->override_redirect ? map->window : 0;
            free(event);
            if (window)
                return window;
        }
        pollfd ready{xcb_get_file_descriptor(display.connection), POLLIN, 0};
        poll(&ready, 1, 10);
    }
    return 0;
}

void closeWindow(const Display& display, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = display.protocols;
    message.data.data32[0] = display.deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(display.connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(display.connection);
}

struct Round
{
    double mapped = -1; // ms from the start to the window's map
    double ended = -1;  // ms from the close to the process's end
};

Round run(const Display& display, const QProcessEnvironment& environment, const QString& program,
          const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    Round round;
    const xcb_window_t window = nextMapped(display, 20000);
    if (!window) {
        process.kill();
        process.waitForFinished();
        return round;
    }
    round.mapped = clock.nsecsElapsed() / 1e6;
    // Let what follows the first paint finish, as a user reads the window before closing it.
    process.waitForFinished(1500);
    clock.restart();
    closeWindow(display, window);
    if (process.waitForFinished(20000))
        round.ended = clock.nsecsElapsed() / 1e6;
    else
        process.kill();
    process.waitForFinished();
    return round;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(
            stderr,
            "usage: bench_startup DORVEL MINIMAL_WINDOW BARE_WINDOW DEMO_FOLDER [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 5 ? std::max(9, std::atoi(argv[5])) : 11;

    QProcess server;
    server.start(QStringLiteral("Xvfb"),
                 {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    if (!server.waitForReadyRead(20000)) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    const QByteArray name = ":" + server.readLine().trimmed();
    Display display;
    display.connection = xcb_connect(name.constData(), nullptr);
    if (xcb_connection_has_error(display.connection)) {
        std::fprintf(stderr, "cannot connect to %s\n", name.constData());
        return 1;
    }
    display.root = xcb_setup_roots_iterator(xcb_get_setup(display.connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(display.connection, display.root, XCB_CW_EVENT_MASK, &mask);
    display.protocols = atom(display.connection, "WM_PROTOCOLS");
    display.deleteWindow = atom(display.connection, "WM_DELETE_WINDOW");
    xcb_flush(display.connection);

    // Neither program finds the user's settings or remembered folders.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromLatin1(name));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_STATE_HOME", home.filePath("state"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));

    struct Program
    {
        QString path;
        QStringList arguments;
        QList<double> mapped = {};
        QList<double> ended = {};
    };
    Program programs[] = {{QString::fromLocal8Bit(argv[1]), {QString::fromLocal8Bit(argv[4])}},
                          {QString::fromLocal8Bit(argv[2]), {}},
                          {QString::fromLocal8Bit(argv[3]), {}}};
    Program& tool = programs[0];
    Program& minimal = programs[1];
    Program& bare = programs[2];
    // One round of each first, unmeasured: the libraries come into the page cache.
    for (const Program& program : programs)
        run(display, environment, program.path, program.arguments);
    for (int i = 0; i < rounds; ++i) {
        // Over the rounds each goes first, second and last as often as the others, give or
        // take one.
        for (int turn = 0; turn < 3; ++turn) {
            Program& program = programs[(i + turn) % 3];
            const Round round = run(display, environment, program.path, program.arguments);
            if (round.mapped < 0 || round.ended < 0) {
                std::fprintf(stderr, "%s did not map or did not end\n", qPrintable(program.path));
                return 1;
            }
            program.mapped.append(round.mapped);
            program.ended.append(round.ended);
        }
    }
    xcb_disconnect(display.connection);
    server.terminate();
    server.waitForFinished();

    const double mapped = median(tool.mapped);
    const double baseline = median(minimal.mapped);
    const double design = median(bare.mapped);
    // What the tool adds is weighed against its own design shown bare; the minimal window
    // tells what the design itself costs.
    std::printf("start-up, window mapped (median of %d): %.1f ms vs the same window's design "
                "shown bare (no listing, no settings, no work of ours) %.1f ms: %.2fx (goal <= "
                "1.1)\n",
                rounds, mapped, design, mapped / design);
    std::printf("  vs a minimal Qt Widgets window %.1f ms: %.2fx; that design vs the minimal "
                "window: %.2fx\n",
                baseline, mapped / baseline, design / baseline);
    std::printf("close to process end (median of %d): %.1f ms (goal <= 200); the minimal window "
                "%.1f ms\n",
                rounds, median(tool.ended), median(minimal.ended));
    return 0;
}

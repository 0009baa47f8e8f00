// The side's own X connection (the saver's questions about a parent and the
// root window) opened past a server that drops the first try, as Xvfb does
// to a client that connects just as another one ends: a parent gone at
// start-up must not look like no display. Runs in a process of its own,
// since the connection is opened once.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/win32.h"

namespace {

std::string SocketOf(int Number) { return "/tmp/.X11-unix/X" + std::to_string(Number); }

bool FillAddress(sockaddr_un& Address, const std::string& Path)
{
    memset(&Address, 0, sizeof Address);
    Address.sun_family = AF_UNIX;
    if (Path.size() >= sizeof Address.sun_path) return false;
    memcpy(Address.sun_path, Path.c_str(), Path.size());
    return true;
}

// Copies both ways until either side ends.
void Pump(int Client, int Server)
{
    pollfd Ends[2] = {{Client, POLLIN, 0}, {Server, POLLIN, 0}};
    char Bytes[65536];
    for (;;) {
        if (poll(Ends, 2, -1) <= 0) break;
        bool Done = false;
        for (int Side = 0; Side < 2 && !Done; Side++) {
            if (Ends[Side].revents == 0) continue;
            ssize_t Read = read(Ends[Side].fd, Bytes, sizeof Bytes);
            Done = Read <= 0 || write(Ends[1 - Side].fd, Bytes, static_cast<size_t>(Read)) != Read;
        }
        if (Done) break;
    }
    close(Client);
    close(Server);
}

// A display that drops its first client at once and hands every later one
// on to the real server; the threads live to the process's end, since the
// connection is closed at exit.
struct DroppingDisplay {
    int Number = -1;
    std::atomic<int> Accepted{0};
};

bool StartDroppingDisplay(DroppingDisplay& Display, const std::string& RealSocket)
{
    int Listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Listener < 0) return false;
    for (int Number = 900; Number < 1000 && Display.Number < 0; Number++) {
        sockaddr_un Address;
        struct stat Existing;
        if (stat(SocketOf(Number).c_str(), &Existing) == 0 || !FillAddress(Address, SocketOf(Number))) continue;
        if (bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0) Display.Number = Number;
    }
    if (Display.Number < 0 || listen(Listener, 8) != 0) return false;
    std::thread([&Display, Listener, RealSocket] {
        for (;;) {
            int Client = accept(Listener, nullptr, nullptr);
            if (Client < 0) return;
            if (Display.Accepted++ == 0) {
                close(Client);
                continue;
            }
            int Server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un Address;
            if (Server < 0 || !FillAddress(Address, RealSocket) ||
                connect(Server, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0) {
                close(Client);
                if (Server >= 0) close(Server);
                continue;
            }
            std::thread(Pump, Client, Server).detach();
        }
    }).detach();
    return true;
}

}  // namespace

TEST(XConnection, IsHadPastAServerThatDropsTheFirstTry)
{
    const char* Real = getenv("DISPLAY");
    ASSERT_TRUE(Real != nullptr && Real[0] == ':') << "needs a local X display";
    static DroppingDisplay Dropping;
    ASSERT_TRUE(StartDroppingDisplay(Dropping, SocketOf(atoi(Real + 1))));
    const std::string Ours = ":" + std::to_string(Dropping.Number);
    setenv("DISPLAY", Ours.c_str(), 1);
    EXPECT_NE(GetDesktopWindow(), nullptr) << "the root window was not had through " << Ours;
    EXPECT_GE(Dropping.Accepted.load(), 2);
    unlink(SocketOf(Dropping.Number).c_str());
}

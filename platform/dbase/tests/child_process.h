#pragma once

// A second process for the tests of sharing between processes: a fork that runs engine code only
// (never a test macro: its report would mix into the parent's) and talks with the parent over a socket pair.
//
// Fork it before the parent opens any table: a child would otherwise inherit the parent's open files,
// and with them the parent's locks.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace vestaro::dbase::testing {

class ChildProcess {
public:
    // Runs body in a new process, which ends with code 0 when it returns, 1 when it throws (the
    // message goes to the parent, see finish).
    explicit ChildProcess(const std::function<void(ChildProcess&)>& body) {
        // A socket pair, so that a byte sent to a side that ended fails instead of raising SIGPIPE.
        int link[2], errors[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, link) != 0 || ::pipe(errors) != 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(link[0]);
            ::close(errors[0]);
            link_ = link[1];
            int code = 0;
            try {
                body(*this);
            } catch (const std::exception& error) {
                writeAll(errors[1], error.what());
                code = 1;
            } catch (...) {
                writeAll(errors[1], "unknown exception");
                code = 1;
            }
            ::_exit(code);
        }
        ::close(link[1]);
        ::close(errors[1]);
        link_ = link[0];
        errors_ = errors[0];
    }

    ~ChildProcess() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {link_, errors_})
            if (fd >= 0) ::close(fd);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }

    // Either side: sends one byte to the other.
    void send(char c) const { (void)!::send(link_, &c, 1, MSG_NOSIGNAL); }
    // Either side: the next byte the other sent; '\0' when none came within the wait or the other ended.
    char receive(int milliseconds = 30000) const {
        pollfd wanted{link_, POLLIN, 0};
        if (::poll(&wanted, 1, milliseconds) <= 0) return '\0';
        char c = '\0';
        return ::recv(link_, &c, 1, 0) == 1 ? c : '\0';
    }

    // Either side: sends a line of text to the other, or takes the next one (empty when none came).
    void sendLine(const std::string& line) const {
        const std::string bytes = line + '\n';
        (void)!::send(link_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    std::string receiveLine(int milliseconds = 30000) const {
        std::string line;
        for (char c; (c = receive(milliseconds)) != '\0' && c != '\n';) line += c;
        return line;
    }

    // Parent: waits for the child's end; its exit code (-1 when it did not end within the wait or was
    // killed), its error message in *message.
    int finish(std::string* message = nullptr, int milliseconds = 60000) {
        if (ended_) return code_;
        for (int waited = 0;; waited += 5) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                ended_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (waited >= milliseconds) return -1;
            ::usleep(5000);
        }
        std::string text;
        char buffer[512];
        ssize_t n;
        while ((n = ::read(errors_, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
        if (message) *message = text;
        return code_;
    }

private:
    static void writeAll(int fd, const char* text) {
        const std::string bytes(text);
        (void)!::write(fd, bytes.data(), bytes.size());
    }

    pid_t pid_ = -1;
    int link_ = -1;  // this side of the socket pair
    int errors_ = -1;
    bool ended_ = false;
    int code_ = -1;
};

}  // namespace vestaro::dbase::testing

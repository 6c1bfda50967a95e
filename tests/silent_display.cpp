// silent_display: an X display that takes connections and never answers, as
// a stuck server or one still starting does.  Prints its DISPLAY name
// (127.0.0.1:N, a TCP port of its own, so that it never meets another
// display) and holds every connection until it is ended.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 8) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("silent_display");
        return 1;
    }
    const int port = ntohs(address.sin_port);
    if (port <= 6000) {
        std::fprintf(stderr, "silent_display: port %d is below the ports of X displays\n", port);
        return 1;
    }
    std::printf("127.0.0.1:%d\n", port - 6000);
    std::fflush(stdout);
    std::vector<int> held;
    for (int connection; (connection = ::accept(listener, nullptr, nullptr)) >= 0;) held.push_back(connection);
    return 0;
}

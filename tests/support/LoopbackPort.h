#pragma once
// A port for a network test on 127.0.0.1.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

// A port whose number and the next one (the session probe's) are free on 127.0.0.1 now;
// 0 when none was found.
inline std::uint16_t FreePortPair() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int first = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (first < 0 || ::bind(first, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(first, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (first >= 0) ::close(first);
            continue;
        }
        const std::uint16_t port = ntohs(address.sin_port);
        const int second = ::socket(AF_INET, SOCK_DGRAM, 0);
        address.sin_port = htons(static_cast<std::uint16_t>(port + 1));
        const bool pair = port < 65535 && second >= 0 &&
                          ::bind(second, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(first);
        if (second >= 0) ::close(second);
        if (pair) return port;
    }
    return 0;
}

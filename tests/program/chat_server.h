/*
 * Runs a small IRC-style server on a background thread and writes the stored login files for the
 * bot. The constructor opens a loopback port and starts the thread, whose loop accepts a client,
 * splits its bytes into lines, answers the login and passes on queued chat. The test's thread and
 * the loop share only the queue and the received lines, both under one mutex, and a stop flag.
 */
#pragma once
// A chat server on the loopback for the program tests of the chat game bot,
// and the login a player stored earlier that connects the bot to it.

#include "tests/program/program_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace VekTest {

// A chat server for one client: it logs the client in, keeps the lines the
// client sends and sends the viewers' lines the test hands it.
class ChatServer {
public:
    ChatServer() {
        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one at bind.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_Listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        // Reads back the port picked at bind, which a test needs to point the bot here.
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&a), &n);
        m_Port = ntohs(a.sin_port);
        listen(m_Listener, 4);
        // Started last, so a client can connect as soon as the constructor returns.
        m_Thread = std::thread([this] { Serve(); });
    }
    ~ChatServer() {
        m_Stop = true;
        // The loop sees the flag within about one 50 ms poll; joining before the close keeps it
        // from polling a closed listener.
        m_Thread.join();
        close(m_Listener);
    }
    int Port() const { return m_Port; }
    // Only queues the line; the loop sends it on a later pass. Call it once the client is
    // connected, since each pass empties the queue even without one.
    void Send(const std::string& sender, const std::string& text) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_ToSend +=
            "@subscriber=0 :" + sender + "!" + sender + "@" + sender + ".tmi.twitch.tv PRIVMSG #anna :" + text + "\r\n";
    }
    std::vector<std::string> Received() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }
    // Looks once at a copy of the lines so far and does not wait, so a test expecting a line has
    // to ask repeatedly.
    bool Heard(const std::string& part) {
        for (const std::string& line : Received())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    void Serve() {
        int client = -1;
        std::string pending;
        while (!m_Stop) {
            // Watches the listener or the client, never both: a second connection waits in the
            // backlog until the first ends.
            pollfd p{client >= 0 ? client : m_Listener, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                if (client < 0) {
                    client = accept(m_Listener, nullptr, nullptr);
                } else {
                    char buffer[4096];
                    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
                    if (n <= 0) {
                        close(client);
                        client = -1;
                        continue;
                    }
                    pending.append(buffer, size_t(n));
                }
            }
            // TCP may cut lines anywhere: from "NICK a\r\nUSER b" the first is taken and "USER b"
            // stays until its line end arrives.
            for (size_t end; (end = pending.find("\r\n")) != std::string::npos; pending.erase(0, end + 2)) {
                const std::string line = pending.substr(0, end);
                {
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    m_Received.push_back(line);
                }
                if (line.rfind("USER ", 0) == 0) Write(client, ":tmi.twitch.tv 001 anna :Welcome, GLHF!\r\n");
                if (line.rfind("JOIN ", 0) == 0) Write(client, ":anna!anna@anna.tmi.twitch.tv JOIN #anna\r\n");
            }
            std::string out;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                // Swapped out so the lock is not held while sending.
                out.swap(m_ToSend);
            }
            if (client >= 0 && !out.empty()) Write(client, out);
        }
        if (client >= 0) close(client);
    }
    static void Write(int client, const std::string& bytes) {
        // MSG_NOSIGNAL makes a send to a closed connection fail instead of raising SIGPIPE, which
        // would end the test process.
        if (client >= 0) send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Mutex;
    std::string m_ToSend;
    std::vector<std::string> m_Received;
    std::thread m_Thread;
};

// Writes into the run's folder the stored Twitch login of "Anna", the bot
// connecting by itself.
inline void StoreChatLogin(const TempDir& dir) {
    dir.Write("bin/registry.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><web>"
              "<website val=\"http://127.0.0.1:9/\" /></web><network>"
              "<autoconnect val=\"twitch\" /><twitch_username val=\"Anna\" /><viewer_influence val=\"2\" />"
              "</network></Lumhaven>\n");
    dir.Write("bin/registry_secrets.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Lumhaven><network>"
              "<twitch_password val=\"oauth:s3cr3t\" /></network></Lumhaven>\n");
}

}  // namespace VekTest

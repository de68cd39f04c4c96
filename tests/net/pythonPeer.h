// pythonPeer.h -- test helper: python3 network peers run as child processes, and a frame pump that routes TCP events.
#pragma once

#include "net/tcpObject.h"
#include "platform/gameInterface.h"
#include "platform/net.h"
#include "support/pythonInterpreter.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

/// A python3 child process whose standard output the test reads line by line.
/// Killed (if still running) and reaped when the object ends.
class PythonPeer
{
public:
   PythonPeer() = default;
   PythonPeer(const PythonPeer&) = delete;
   PythonPeer& operator=(const PythonPeer&) = delete;
   ~PythonPeer() { stop(); }

   /// Runs python3 with the arguments; false when it cannot be started.
   bool start(const std::vector<std::string>& args)
   {
      int out[2];
      if (pipe(out) != 0)
         return false;
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_adddup2(&actions, out[1], 1);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addclose(&actions, out[0]);
      std::vector<char*> argv;
      std::string program = "python3";
      argv.push_back(&program[0]);
      std::vector<std::string> copies = args;
      for (std::string& arg : copies)
         argv.push_back(&arg[0]);
      argv.push_back(nullptr);
      const bool started = posix_spawnp(&mPid, pythonInterpreter(), &actions, nullptr, argv.data(), environ) == 0;
      posix_spawn_file_actions_destroy(&actions);
      ::close(out[1]);
      if (!started)
      {
         ::close(out[0]);
         mPid = -1;
         return false;
      }
      mOutput = out[0];
      return true;
   }

   /// The next line the peer printed (without its '\n'); empty after `ms`
   /// without one or once the peer's output ended.
   std::string readLine(int ms = 10000)
   {
      auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
      for (;;)
      {
         size_t end = mBuffered.find('\n');
         if (end != std::string::npos)
         {
            std::string line = mBuffered.substr(0, end);
            mBuffered.erase(0, end + 1);
            return line;
         }
         int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                           .count());
         if (mOutput < 0 || left <= 0)
            return "";
         pollfd entry{mOutput, POLLIN, 0};
         if (::poll(&entry, 1, left) <= 0)
            return "";
         char chunk[4096];
         ssize_t count = ::read(mOutput, chunk, sizeof(chunk));
         if (count <= 0)
            return "";
         mBuffered.append(chunk, size_t(count));
      }
   }

   void stop()
   {
      if (mPid > 0)
      {
         ::kill(mPid, SIGTERM);
         ::waitpid(mPid, nullptr, 0);
      }
      mPid = -1;
      if (mOutput >= 0)
         ::close(mOutput);
      mOutput = -1;
   }

private:
   pid_t mPid = -1;
   int mOutput = -1;
   std::string mBuffered;
};

/// A one-connection TCP server in python.  It prints its port, then for each
/// step: "send:<hex>" writes those bytes in 3-byte pieces with short pauses,
/// "request" reads up to the blank line after the headers (and a body of
/// Content-Length bytes) and prints it in hex, "read:<n>" reads n bytes and
/// prints them in hex, "reset" closes with a reset, "hold" waits for the
/// client to close and prints "closed"; after the last step the connection closes.
inline const char* scriptedServerSource()
{
   return R"PY(
import binascii, socket, struct, sys, time
server = socket.socket()
server.bind(('127.0.0.1', 0))
server.listen(1)
server.settimeout(20)
print(server.getsockname()[1], flush=True)
conn, _ = server.accept()
conn.settimeout(20)
conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
pending = b''
def need(n):
    global pending
    while len(pending) < n:
        more = conn.recv(4096)
        if not more:
            break
        pending += more
for step in sys.argv[1:]:
    if step.startswith('send:'):
        data = binascii.unhexlify(step[5:])
        for i in range(0, len(data), 3):
            conn.sendall(data[i:i + 3])
            time.sleep(0.003)
    elif step == 'request':
        while b'\r\n\r\n' not in pending:
            more = conn.recv(4096)
            if not more:
                break
            pending += more
        head, _, rest = pending.partition(b'\r\n\r\n')
        length = 0
        for line in head.split(b'\r\n'):
            if line.lower().startswith(b'content-length:'):
                length = int(line.split(b':')[1])
        pending = rest
        need(length)
        print(binascii.hexlify(head + b'\r\n\r\n' + pending[:length]).decode(), flush=True)
        pending = pending[length:]
    elif step.startswith('read:'):
        n = int(step[5:])
        need(n)
        print(binascii.hexlify(pending[:n]).decode(), flush=True)
        pending = pending[n:]
    elif step == 'reset':
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
    elif step == 'hold':
        try:
            while conn.recv(4096):
                pass
        except ConnectionError:
            pass  # closed with a reset: bytes were still unread there
        print('closed', flush=True)
conn.close()
)PY";
}

/// Starts the scripted server with its steps; its port, 0 when it did not start.
inline S32 startScriptedServer(PythonPeer& peer, const std::vector<std::string>& steps)
{
   std::vector<std::string> args = {"-c", scriptedServerSource()};
   args.insert(args.end(), steps.begin(), steps.end());
   if (!peer.start(args))
      return 0;
   return S32(std::atoi(peer.readLine().c_str()));
}

inline std::string toHex(const std::string& bytes)
{
   static const char Digits[] = "0123456789abcdef";
   std::string out;
   for (unsigned char c : bytes)
   {
      out += Digits[c >> 4];
      out += Digits[c & 15];
   }
   return out;
}

inline std::string fromHex(const std::string& hex)
{
   std::string out;
   for (size_t i = 0; i + 1 < hex.size(); i += 2)
      out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
   return out;
}

/// A game interface that routes TCP events as the program's game object does.
class TcpRoutingGame : public GameInterface
{
public:
   TcpRoutingGame() { setRunning(true); }
   void onConnectionAccept(const ConnectionAcceptEvent* event) override { TCPObject::routeAccept(event); }
   void onConnectedReceive(const ConnectedReceiveEvent* event) override { TCPObject::routeReceive(event); }
   void onConnectionState(const ConnectionStateEvent* event) override { TCPObject::routeState(event); }
};

/// Runs frames (socket polling, then event dispatch) until `done` holds or
/// `ms` pass.  True when done.
inline bool pumpFrames(GameInterface& game, const std::function<bool()>& done, int ms = 10000)
{
   auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
   while (std::chrono::steady_clock::now() < until)
   {
      netProcess();
      game.dispatchQueuedEvents();
      if (done())
         return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
   }
   return false;
}

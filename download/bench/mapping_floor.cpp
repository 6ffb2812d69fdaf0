// What this machine charges for the pages of a new file before any download is involved:
// SIZE_MIB of a 1 MiB buffer written into a new file through a shared mapping by THREADS
// threads, each on its own share, as the engine's connections write theirs, against the
// same bytes written with pwrite (the way a client that writes its file, curl among them,
// gets its pages). Built and run natively by run.sh.
//   mapping_floor FOLDER SIZE_MIB THREADS
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBuffer = 1 << 20;

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The time to create the file at its size, write it whole and close it; -1 on failure.
double writeThroughMapping(const std::string& path, std::size_t size, int threads,
                           const std::vector<char>& buffer) {
  auto start = std::chrono::steady_clock::now();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return -1;
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (view == MAP_FAILED) return -1;
  char* bytes = static_cast<char*>(view);
  std::vector<std::thread> workers;
  const std::size_t share = size / static_cast<std::size_t>(threads);
  for (int i = 0; i < threads; ++i) {
    const std::size_t from = share * static_cast<std::size_t>(i);
    const std::size_t to = i + 1 == threads ? size : from + share;
    workers.emplace_back([=, &buffer] {
      for (std::size_t at = from; at < to; at += kBuffer)
        std::memcpy(bytes + at, buffer.data(), std::min(kBuffer, to - at));
    });
  }
  for (auto& w : workers) w.join();
  munmap(view, size);
  close(fd);
  return seconds(start);
}

double writeWithPwrite(const std::string& path, std::size_t size, const std::vector<char>& buffer) {
  auto start = std::chrono::steady_clock::now();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return -1;
  for (std::size_t at = 0; at < size; at += kBuffer) {
    const std::size_t n = std::min(kBuffer, size - at);
    if (pwrite(fd, buffer.data(), n, static_cast<off_t>(at)) != static_cast<ssize_t>(n)) return -1;
  }
  close(fd);
  return seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mapping_floor FOLDER SIZE_MIB THREADS\n");
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/floor.bin";
  const std::size_t size = static_cast<std::size_t>(std::atol(argv[2])) << 20;
  const int threads = std::max(1, std::atoi(argv[3]));
  std::vector<char> buffer(kBuffer, 'x');
  unlink(path.c_str());
  const double mapped = writeThroughMapping(path, size, threads, buffer);
  unlink(path.c_str());
  const double written = writeWithPwrite(path, size, buffer);
  unlink(path.c_str());
  if (mapped < 0 || written < 0) {
    std::perror("mapping_floor");
    return 1;
  }
  std::printf("%.3f %.3f\n", mapped, written);
  return 0;
}

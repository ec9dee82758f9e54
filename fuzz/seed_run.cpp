// A fuzzer's check run on the files it is given, one after another, so that
// ctest runs every seed of fuzz/corpus/ in each build, without libFuzzer: a
// fault the fuzzer once found stays found. The check aborts on a fault.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::ostringstream read;
    if (!in.is_open()) {
      std::fprintf(stderr, "seed_run: cannot read %s\n", argv[i]);
      return 1;
    }
    read << in.rdbuf();  // an empty seed leaves `read` failed and empty, as it should be
    const std::string bytes = read.str();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  return 0;
}

// Feeds every file of the given folders (or the given files) to the target
// once, in name order, each under a time limit; any crash, failed property,
// leak or hang ends the program with a failure.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Points into a string of the inputs list, which stays unchanged while the targets run, so the
// handler can read it at any moment.
const char* current = "";

// Uses only write and _exit, which are allowed in a signal handler; printf could hang if the
// signal interrupted another printf.
void OnAlarm(int)
{
    const char prefix[] = "replay: time limit exceeded on ";
    (void)!write(2, prefix, sizeof prefix - 1);
    (void)!write(2, current, std::strlen(current));
    (void)!write(2, "\n", 1);
    _exit(3);
}

} // namespace

int main(int argc, char** argv)
{
    unsigned seconds = 10;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // May stand anywhere among the arguments and holds for all inputs. With 0, or text that is
        // no number, alarm(0) sets no limit.
        if (arg.rfind("-timeout=", 0) == 0) {
            seconds = static_cast<unsigned>(std::atoi(arg.c_str() + 9));
            continue;
        }
        if (std::filesystem::is_directory(arg)) {
            std::vector<std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path().string());
            // Folder iteration has no fixed order, so sorting makes runs repeatable; the order of
            // the arguments themselves is kept.
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else {
            inputs.push_back(arg);
        }
    }
    // An empty folder counts as a failure, so a wrong path cannot pass as a good run.
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }
    std::signal(SIGALRM, OnAlarm);
    for (const std::string& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 2;
        }
        current = path.c_str();
        alarm(seconds);
        static const uint8_t none = 0;
        // An empty vector may give a null pointer, so an empty file passes the address of a real
        // byte with size 0.
        LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
        alarm(0);
    }
    std::printf("replay: %zu inputs\n", inputs.size());
    return 0;
}

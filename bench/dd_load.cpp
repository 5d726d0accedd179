// Whole-process counterpart of the description benchmarks: one run of this
// program does one thing and exits, so that start-up, the reading itself and
// freeing at exit are all counted, as a user who opens a file sees them.
//
//   dd_load generate N FILE [lean]
//                             writes the synthetic description of N structs
//                             (lean: the mostly-predefined element mix)
//   dd_load read FILE         DDFile::fromXMLFile, then exit
//   dd_load walk FILE         the floor: pugixml parses and visits every node
//                             and attribute once, then exit
//   dd_load pair RUNS FILE    runs "walk" and "read" alternately RUNS times as
//                             child processes and prints, per kind, the median
//                             CPU time and peak resident set, and the median
//                             of the pairwise ratios read / walk

#include <ddl/dd/dd_file.h>

#include <support/synthetic_description.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: dd_load generate N FILE [lean] | read FILE | walk FILE | pair RUNS FILE\n");
    return 2;
}

int walk(const char* path)
{
    pugi::xml_document document;
    if (!document.load_file(path)) {
        std::fprintf(stderr, "cannot parse %s\n", path);
        return 1;
    }
    struct Walker : pugi::xml_tree_walker {
        size_t count = 0;
        bool for_each(pugi::xml_node& node) override
        {
            for (pugi::xml_attribute attribute : node.attributes()) {
                count += attribute.value()[0] != 0;
            }
            ++count;
            return true;
        }
    } walker;
    document.traverse(walker);
    // Printed so that the walk cannot be left out.
    std::printf("%zu\n", walker.count);
    return 0;
}

int read(const char* path)
{
    const ddl::dd::DataDefinition definition = ddl::dd::DDFile::fromXMLFile(path);
    std::printf("%zu\n", definition.getStructTypes().getSize());
    return 0;
}

struct RunFigures {
    double cpu_seconds = 0;
    double sys_seconds = 0;
    double peak_mb = 0;
};

bool runChild(const char* self, const char* mode, const char* path, RunFigures& figures)
{
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) {
            _exit(127);
        }
        execl(self, self, mode, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    figures.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    figures.sys_seconds = seconds(usage.ru_stime);
    figures.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int pair(const char* self, int runs, const char* path)
{
    struct stat info {};
    if (runs < 1 || stat(path, &info) != 0) {
        return usage();
    }
    const double file_mb = static_cast<double>(info.st_size) / (1024.0 * 1024.0);
    std::vector<double> walk_cpu, read_cpu, walk_sys, read_sys, walk_peak, read_peak, cpu_ratio, peak_ratio;
    // One warm-up pair, then alternate so that drifts of the machine hit both.
    for (int i = -1; i < runs; ++i) {
        RunFigures w, r;
        if (!runChild(self, "walk", path, w) || !runChild(self, "read", path, r)) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        if (i < 0) {
            continue;
        }
        walk_cpu.push_back(w.cpu_seconds);
        read_cpu.push_back(r.cpu_seconds);
        walk_sys.push_back(w.sys_seconds);
        read_sys.push_back(r.sys_seconds);
        walk_peak.push_back(w.peak_mb);
        read_peak.push_back(r.peak_mb);
        cpu_ratio.push_back(r.cpu_seconds / w.cpu_seconds);
        peak_ratio.push_back(r.peak_mb / w.peak_mb);
    }
    std::printf("file %.1f MB, %d pairs, medians\n", file_mb, runs);
    // The system time is mostly the kernel handing out fresh pages, so it
    // follows the memory a run touches.
    std::printf("walk: cpu %.3f s (system %.3f s), peak %.1f MB (%.2f x file)\n", median(walk_cpu),
                median(walk_sys), median(walk_peak), median(walk_peak) / file_mb);
    std::printf("read: cpu %.3f s (system %.3f s), peak %.1f MB (%.2f x file)\n", median(read_cpu),
                median(read_sys), median(read_peak), median(read_peak) / file_mb);
    std::printf("read / walk: cpu %.2f, peak %.2f\n", median(cpu_ratio), median(peak_ratio));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "generate" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "lean"))) {
            bench::SyntheticDescriptionShape shape;
            shape.struct_count = std::strtoul(argv[2], nullptr, 10);
            shape.elements_per_struct = 20;
            if (argc == 5) {
                shape.element_mix = bench::SyntheticElementMix::mostly_predefined;
            }
            bench::writeSyntheticDescription(shape, argv[3]);
            return 0;
        }
        if (mode == "read" && argc == 3) {
            return read(argv[2]);
        }
        if (mode == "walk" && argc == 3) {
            return walk(argv[2]);
        }
        if (mode == "pair" && argc == 4) {
            return pair("/proc/self/exe", std::atoi(argv[2]), argv[3]);
        }
        return usage();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

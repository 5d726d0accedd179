// Whole-process counterpart of quessa_tree_bench: one run of this program
// does one thing and exits, so that start-up, the open itself and freeing at
// exit are all counted, as a user who opens a file sees them. Time it with
// hyperfine or /usr/bin/time -v.
//
//   quessa_open generate SHAPE FILE   writes a synthetic description; SHAPE is
//                                     NESTING:STRUCTSxELEMENTS:POSITIONS, e.g.
//                                     tree:10000x20:stale or chain:2000x20:stale
//                                     (NESTING tree or chain, POSITIONS computed
//                                     or stale)
//   quessa_open open FILE             the editor's open: the application
//                                     object loads the file into its tree model
//                                     (offscreen), then exit
//   quessa_open read FILE             DDFile::fromXMLFile of the file, then exit

#include "quessa_application.h"
#include "quessa_tree_model.h"

#include <ddl/dd/dd_file.h>

#include <support/synthetic_description.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: quessa_open generate SHAPE FILE | open FILE | read FILE\n");
    return 2;
}

bool parseShape(const std::string& text, bench::SyntheticDescriptionShape& shape)
{
    const size_t first = text.find(':');
    const size_t times = text.find('x', first);
    const size_t second = text.find(':', times);
    if (first == std::string::npos || times == std::string::npos || second == std::string::npos) {
        return false;
    }
    const std::string nesting = text.substr(0, first);
    const std::string positions = text.substr(second + 1);
    if ((nesting != "tree" && nesting != "chain") || (positions != "computed" && positions != "stale")) {
        return false;
    }
    shape.nesting = nesting == "chain" ? bench::SyntheticNesting::chain : bench::SyntheticNesting::tree;
    shape.positions =
        positions == "stale" ? bench::SyntheticPositions::stale : bench::SyntheticPositions::computed;
    shape.struct_count = std::stoul(text.substr(first + 1, times - first - 1));
    shape.elements_per_struct = std::stoul(text.substr(times + 1, second - times - 1));
    return shape.struct_count > 0 && shape.elements_per_struct > 0;
}

int open(int argc, char** argv, const char* path)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QCoreApplication application(argc, argv);
    cApplication editor(nullptr);
    if (tessil::result::isFailed(editor.LoadFile(tessil::filesystem::Path(path)))) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return 1;
    }
    // Printed so that the open cannot be left out.
    std::printf("%d\n", editor.GetTreeModel()->rowCount());
    return 0;
}

int read(const char* path)
{
    const ddl::dd::DataDefinition definition = ddl::dd::DDFile::fromXMLFile(path);
    std::printf("%zu\n", definition.getStructTypes().getSize());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "generate" && argc == 4) {
            bench::SyntheticDescriptionShape shape;
            if (!parseShape(argv[2], shape)) {
                return usage();
            }
            bench::writeSyntheticDescription(shape, argv[3]);
            return 0;
        }
        if (mode == "open" && argc == 3) {
            return open(argc, argv, argv[2]);
        }
        if (mode == "read" && argc == 3) {
            return read(argv[2]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return usage();
}

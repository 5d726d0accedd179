#ifndef TESTS_QUESSA_WINDOW_EXPECTED_USAGE_H
#define TESTS_QUESSA_WINDOW_EXPECTED_USAGE_H

// The usage text of quessa, byte for byte (its spelling is part of it).
inline const char* const s_strExpectedUsage =
    "Usage: quessa <description_file> [--new [--lastfilestostdout]]  or \n"
    "       quessa [--descriptionfile <description_file> [[--descriptionfile <description_file>] "
    "[--new] [--lastfilestostdout]] or \n"
    "       quessa --help\n"
    "           --descriptionfile or -d    to setup one description file path (you may load more "
    "thant one file)\n"
    "           --new or -n                to create the file immediatelly\n"
    "           --lastfilestostdout        writes a message to stdout while closing which last "
    "files was used before\n"
    "           --help or -h               to show help";

#endif // TESTS_QUESSA_WINDOW_EXPECTED_USAGE_H

// laotie-questions: builds the bundled question database from the content
// sources and checks any database file against what the game needs.
#include <cstdio>
#include <cstring>

#include "Tool.h"

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "build") == 0) return qbank::runBuild(argv[2], argv[3]);
    if (argc == 3 && strcmp(argv[1], "check") == 0) return qbank::runCheck(argv[2]);
    fprintf(stderr,
            "usage: laotie-questions build CONTENT_QUESTIONS_DIR OUT.db\n"
            "       laotie-questions check FILE\n");
    return 2;
}

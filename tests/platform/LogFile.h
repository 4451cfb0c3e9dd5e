// What the layer wrote to its Log.txt in the working directory.
#pragma once

#include <fstream>
#include <string>

// The last line of Log.txt that holds the text, or "" when none does.
inline std::string LastLogLine(const std::string &containing) {
    std::ifstream file("Log.txt");
    std::string line;
    std::string found;
    while (std::getline(file, line)) {
        if (line.find(containing) != std::string::npos) {
            found = line;
        }
    }
    return found;
}

// How many lines of Log.txt hold the text.
inline int CountLogLines(const std::string &containing) {
    std::ifstream file("Log.txt");
    std::string line;
    int count = 0;
    while (std::getline(file, line)) {
        count += line.find(containing) != std::string::npos ? 1 : 0;
    }
    return count;
}

#pragma once
// The command line of a benchmark: its own "--orders N" (100,000 unless the benchmark says
// otherwise) taken out, every other argument left for Qt and Google Benchmark, which both read
// argc/argv.
#include <cstdlib>
#include <cstring>
#include <vector>

struct BenchArgs {
    int orders = 0;
    std::vector<char*> rest;
    int count = 0;

    BenchArgs(int argc, char** argv, int defaultOrders = 100'000) : orders(defaultOrders)
    {
        for (int i = 0; i < argc; ++i) {
            if (std::strcmp(argv[i], "--orders") == 0 && i + 1 < argc)
                orders = std::atoi(argv[++i]);
            else
                rest.push_back(argv[i]);
        }
        count = static_cast<int>(rest.size());
    }
};

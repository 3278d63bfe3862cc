// Writes <count> integer values named <prefix>0 ... into one registry key, one open and
// write at a time, so that two of these racing show whether a writer loses the other's values.
#include "platform/registry/Registry.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: registry_writer <key> <value prefix> <count>\n");
        return 2;
    }
    const QString key = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        TRegistry registry;
        if (!registry.OpenKey(key, true))
            return 1;
        registry.WriteInteger(prefix + QString::number(i), i);
    }
    return 0;
}

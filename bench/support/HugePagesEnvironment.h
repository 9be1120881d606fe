#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment for a child process started with the memory setting the player's host starts
// with (glibc asking for transparent huge pages for the heap), or without it.
inline QProcessEnvironment hugePagesEnvironment(bool hugePages)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (hugePages)
        environment.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.hugetlb=1"));
    else
        environment.remove(QStringLiteral("GLIBC_TUNABLES"));
    return environment;
}

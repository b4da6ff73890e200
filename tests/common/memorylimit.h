#pragma once

// Caps the address space of this process at its present size plus a margin, so that code that
// would claim memory without bound fails at once instead of swapping the machine. Sanitizer
// builds reserve vast shadow mappings and run unlimited.

#include <cstdio>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARN_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARN_TEST_SANITIZED 1
#endif
#endif

class MemoryLimit
{
  public:
    explicit MemoryLimit(rlim_t marginBytes)
    {
#ifndef TARN_TEST_SANITIZED
        unsigned long pages = 0;
        if (FILE *f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%lu", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        if (pages == 0 || getrlimit(RLIMIT_AS, &m_old) != 0)
            return;
        rlimit limit = m_old;
        limit.rlim_cur = rlim_t(pages) * 4096 + marginBytes;
        if (m_old.rlim_max != RLIM_INFINITY && limit.rlim_cur > m_old.rlim_max)
            limit.rlim_cur = m_old.rlim_max;
        m_active = setrlimit(RLIMIT_AS, &limit) == 0;
#else
        (void)marginBytes;
#endif
    }
    ~MemoryLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_AS, &m_old);
    }
    MemoryLimit(const MemoryLimit &) = delete;
    MemoryLimit &operator=(const MemoryLimit &) = delete;

  private:
    rlimit m_old{};
    bool m_active = false;
};

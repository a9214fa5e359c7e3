/*
 * Decides whether two paths name one file, by file identity when both exist and by resolved
 * absolute paths otherwise; no filesystem error ever throws.
 */
#include "core/samefile.h"

namespace vst3host
{

namespace fs = std::filesystem;

bool isSameFile(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error))
        return fs::equivalent(a, b, error);
    const fs::path resolvedA = fs::weakly_canonical(fs::absolute(a, error), error);
    const fs::path resolvedB = fs::weakly_canonical(fs::absolute(b, error), error);
    return resolvedA == resolvedB;
}

} // namespace vst3host

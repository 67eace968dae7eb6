/*
 * Off Android, serves assets as whole files read from below a root folder taken from the Java
 * object's root field. AAssetManager_fromJava resolves that root and keeps one manager per root
 * for the process. AAssetManager_open checks the name, resolves the joined path and reads the
 * whole file into memory, so getBuffer and getLength need no open file. A counter raised by open
 * and lowered by close reports the open assets to tests.
 */
#ifndef __ANDROID__

#include "platform/AssetManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct AAssetManager {
    // Empty when the root is "/", so root + "/" + name never begins with "//".
    std::string root; // canonical, no trailing slash
};

struct AAsset {
    std::vector<unsigned char> bytes;
};

namespace {

// Raised by each successful open and lowered by each close of a non-null asset.
std::atomic<int> openAssets{0};

// Canonical form of an existing path; empty when it cannot be resolved.
std::string canonicalPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// Relative, and no ".." part: the name stays below the root.
bool isContainedName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    // The <= also checks the part after a trailing '/': for "a/" start reaches 2, the size, and
    // the empty part is checked before start becomes 3 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        // A file that shrinks while being read makes read return 0, which counts as a failure; a
        // file that grows is read only up to its size at fstat.
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

// Reads the root field; empty when the object has none.
std::string rootOf(JNIEnv* env, jobject assetManager) {
    std::string root;
    jclass cls = env->GetObjectClass(assetManager);
    jfieldID field = env->GetFieldID(cls, "root", "Ljava/lang/String;");
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->DeleteLocalRef(cls);
        return root;
    }
    auto text = static_cast<jstring>(env->GetObjectField(assetManager, field));
    if (text) {
        const char* chars = env->GetStringUTFChars(text, nullptr);
        if (chars) {
            root = chars;
            env->ReleaseStringUTFChars(text, chars);
        }
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(cls);
    return root;
}

} // namespace

extern "C" AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager) {
    if (!env || !assetManager) return nullptr;
    std::string root = rootOf(env, assetManager);
    if (root.empty()) return nullptr;
    std::string canonical = canonicalPath(root);
    // A root that cannot be resolved is kept as given; open then succeeds only where the resolved
    // file path still starts with it.
    if (!canonical.empty()) root = canonical;
    // Kept as "/", the check in open would fail: for "/foo" the character after the one-byte root
    // is 'f', not '/'.
    if (root == "/") root.clear(); // joined with "/" below

    // One native manager per root for the life of the process, as on Android
    // where it lives as long as its Java object.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<AAssetManager>> managers;
    std::lock_guard<std::mutex> lock(mutex);
    // Spellings that resolve to the same folder share one manager.
    auto& manager = managers[root];
    if (!manager) manager.reset(new AAssetManager{root});
    return manager.get();
}

extern "C" AAsset* AAssetManager_open(AAssetManager* manager, const char* filename, int /*mode*/) {
    if (!manager || !filename || !isContainedName(filename)) return nullptr;
    // Links may still lead out of the root: open only what resolves inside it.
    std::string path = canonicalPath(manager->root + "/" + filename);
    // The path must start with the root and go on with '/': root /data/a refuses /data/ab/x, and
    // the root itself is refused.
    if (path.size() <= manager->root.size() || path.compare(0, manager->root.size(), manager->root) != 0 ||
        path[manager->root.size()] != '/') {
        return nullptr;
    }
    auto* asset = new AAsset;
    if (!readWholeFile(path, asset->bytes)) {
        delete asset;
        return nullptr;
    }
    ++openAssets;
    return asset;
}

extern "C" const void* AAsset_getBuffer(AAsset* asset) {
    static const unsigned char empty = 0;
    if (!asset) return nullptr;
    // A zero-length file still gets a non-null address, which callers can tell apart from a
    // missing asset.
    return asset->bytes.empty() ? &empty : asset->bytes.data();
}

extern "C" off_t AAsset_getLength(AAsset* asset) {
    return asset ? static_cast<off_t>(asset->bytes.size()) : 0;
}

extern "C" void AAsset_close(AAsset* asset) {
    if (!asset) return;
    --openAssets;
    delete asset;
}

namespace scandor::platform {

int openAssetCount() {
    return openAssets.load();
}

} // namespace scandor::platform

#endif

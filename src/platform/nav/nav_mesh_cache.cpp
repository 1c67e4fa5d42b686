/*
 * Stores a built mesh as a fixed header followed by the mesh's bytes, in a file named after a hash
 * of the input. load() accepts a file only when its header, its length and its checksum agree, and
 * otherwise returns null so that the caller builds again. The key and the header both carry
 * kFormatVersion, so raising it leaves older files unused.
 */
#include "platform/nav/nav_mesh_cache.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"
#include "platform/nav/nav_hash.h"

namespace engine {
namespace {

constexpr std::array<char, 8> kMagic = {'C', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
// Raised whenever the build pipeline changes what it makes from the same input.
constexpr std::uint32_t kFormatVersion = 2;

// Written and read as a plain memory image, in the machine's own byte order. Changing a member or
// their order changes the file layout and calls for a new kFormatVersion.
struct FileHeader {
  std::array<char, 8> magic;
  std::uint32_t version;
  std::uint32_t size;
  std::uint64_t key;
  std::uint64_t checksum;
};

// Covers the mesh's bytes only; load() compares the header's other fields one by one.
std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
  NavHasher hasher;
  hasher.bytes(bytes.data(), bytes.size());
  return hasher.result();
}

}  // namespace

// The values are hashed in a fixed order, so reordering them changes every key. A new build
// setting has to be added here, or a mesh built with its old value would still be found.
std::uint64_t NavMeshCache::key(const NavGeometry& geometry, const NavBuildSettings& s) {
  NavHasher hasher;
  hasher.value(kFormatVersion);
  for (const float v :
       {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
        s.regionMinArea, s.regionMergeArea, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
        s.detailSampleMaxError, s.tileSize}) {
    hasher.value(v);
  }
  hasher.value(s.partition);
  hasher.value(s.walkableLayers);
  hasher.value(geometry.hash());
  return hasher.result();
}

// The key is padded to 16 hexadecimal digits: key 0x2a gives navmesh-000000000000002a.bin.
std::filesystem::path NavMeshCache::fileFor(std::uint64_t key) const {
  char name[40];
  std::snprintf(name, sizeof(name), "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return folder_ / name;
}

std::unique_ptr<NavMesh> NavMeshCache::load(std::uint64_t key) const {
  const std::filesystem::path file = fileFor(key);
  // Opened at its end, so that tellg() below gives the file's size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    return nullptr;
  }
  // The header first, then the mesh's bytes straight into the buffer the mesh keeps: a mission's
  // mesh is a few hundred kilobytes, read once and copied only into Detour's tiles.
  const std::streamoff size = in.tellg();
  in.seekg(0);
  FileHeader header{};
  // The tests run from left to right: the length comes first, so a file shorter than a header is
  // never read (a failed tellg() gives -1 and fails here too). The stored size must equal the rest
  // of the file, which keeps a damaged size from making the buffer below huge.
  bool valid = size >= static_cast<std::streamoff>(sizeof(header)) &&
               in.read(reinterpret_cast<char*>(&header), sizeof(header)) &&
               header.magic == kMagic && header.version == kFormatVersion && header.key == key &&
               header.size == static_cast<std::uint64_t>(size) - sizeof(header);
  std::vector<std::uint8_t> data;
  if (valid) {
    data.resize(header.size);
    valid = static_cast<bool>(
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())));
  }
  // Stands in the log line unless fromBytes() puts a more exact reason in its place.
  std::string error = "damaged";
  std::unique_ptr<NavMesh> mesh;
  if (valid && checksum(data) == header.checksum) {
    mesh = NavMesh::fromBytes(std::move(data), error);
  }
  if (!mesh) {
    Log::warning("Navigation mesh cache file " + file.string() + " is " + error +
                 "; building the mesh again");
  }
  return mesh;
}

bool NavMeshCache::store(std::uint64_t key, const NavMesh& mesh) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    Log::warning("Cannot create the navigation mesh cache folder " + folder_.string() + ": " +
                 ec.message());
    return false;
  }
  const std::span<const std::uint8_t> data = mesh.data();
  FileHeader header{kMagic, kFormatVersion, static_cast<std::uint32_t>(data.size()), key,
                    checksum(data)};
  // Header and data go into one buffer because the atomic write takes the whole content in a
  // single call.
  std::vector<std::uint8_t> bytes(sizeof(header) + data.size());
  std::memcpy(bytes.data(), &header, sizeof(header));
  std::memcpy(bytes.data() + sizeof(header), data.data(), data.size());
  return writeFileAtomically(fileFor(key), bytes);
}

}  // namespace engine

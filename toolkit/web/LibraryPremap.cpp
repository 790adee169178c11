#include "toolkit/web/LibraryPremap.h"

#include <QFile>
#include <QSet>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstring>

namespace toolkit::LibraryPremap {

namespace {

// A view of a mapped file that never reads past its end.
struct Bytes {
  const uchar *data = nullptr;
  qint64 size = 0;

  template <typename T>
  const T *at(quint64 offset, quint64 count = 1) const {
    if (offset > quint64(size) || count > (quint64(size) - offset) / sizeof(T)) return nullptr;
    return reinterpret_cast<const T *>(data + offset);
  }
};

constexpr unsigned char NativeClass = sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char NativeOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;

bool isNativeElf(const ElfW(Ehdr) &header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == NativeClass &&
         header.e_ident[EI_DATA] == NativeOrder && header.e_shentsize == sizeof(ElfW(Shdr));
}

// Touches every page, so that mapping the file later finds it in memory.
void readAhead(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  QByteArray chunk(1 << 20, Qt::Uninitialized);
  while (file.read(chunk.data(), chunk.size()) > 0) {
  }
}

}  // namespace

QStringList neededLibraries(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const Bytes bytes{file.map(0, file.size()), file.size()};
  if (!bytes.data) return {};
  const auto *header = bytes.at<ElfW(Ehdr)>(0);
  if (!header || !isNativeElf(*header)) return {};
  const auto *sections = bytes.at<ElfW(Shdr)>(header->e_shoff, header->e_shnum);
  if (!sections) return {};
  QStringList names;
  for (int i = 0; i < header->e_shnum; ++i) {
    const ElfW(Shdr) &dynamic = sections[i];
    if (dynamic.sh_type != SHT_DYNAMIC || dynamic.sh_link >= header->e_shnum) continue;
    const ElfW(Shdr) &strings = sections[dynamic.sh_link];
    const auto *entries = bytes.at<ElfW(Dyn)>(dynamic.sh_offset, dynamic.sh_size / sizeof(ElfW(Dyn)));
    if (!entries) return {};
    for (quint64 k = 0; k < dynamic.sh_size / sizeof(ElfW(Dyn)) && entries[k].d_tag != DT_NULL; ++k) {
      if (entries[k].d_tag != DT_NEEDED || entries[k].d_un.d_val >= strings.sh_size) continue;
      const auto *name = bytes.at<char>(strings.sh_offset + entries[k].d_un.d_val, strings.sh_size - entries[k].d_un.d_val);
      if (name) names.append(QString::fromLocal8Bit(name, qstrnlen(name, strings.sh_size - entries[k].d_un.d_val)));
    }
    break;
  }
  return names;
}

void loadDependencies(const QString &file, const Resolver &resolve) {
  QStringList waiting = neededLibraries(file);
  QSet<QString> seen;
  while (!waiting.isEmpty()) {
    const QString name = waiting.takeFirst();
    if (seen.contains(name)) continue;
    seen.insert(name);
    const Dependency dependency = resolve(name);
    if (dependency.deferred) {
      readAhead(dependency.file);
      waiting += neededLibraries(dependency.file);
    } else {
      // Never closed: the load proper finds it in place, and it stays for the run.
      dlopen(QFile::encodeName(dependency.file).constData(), RTLD_LAZY | RTLD_LOCAL);
    }
  }
}

}  // namespace toolkit::LibraryPremap

// A file read front to back, for walking its chunks or blocks.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

// Reads a device front to back in blocks, with cheap forward skips, so that
// a walk over a file's chunks or blocks reads no more than it must.
class ByteSource {
public:
    explicit ByteSource(QIODevice& device) : m_Device(device), m_Size(device.size()) {}

    qint64 Size() const { return m_Size; }
    qint64 Left() const { return m_Size - m_Pos; }

    bool Read(uint8_t* out, qint64 n) {
        if (n < 0 || n > Left()) return false;
        if (m_Pos < m_Start || m_Pos + n > m_Start + m_Block.size()) {
            if (!m_Device.seek(m_Pos)) return false;
            m_Block = m_Device.read(std::max<qint64>(n, kBlock));
            m_Start = m_Pos;
            if (m_Block.size() < n) return false;
        }
        std::copy_n(m_Block.constData() + (m_Pos - m_Start), n, reinterpret_cast<char*>(out));
        m_Pos += n;
        return true;
    }
    // The next byte, or -1 at the end.
    int Byte() {
        if (m_Pos >= m_Start && m_Pos < m_Start + m_Block.size())
            return static_cast<uint8_t>(m_Block[static_cast<qsizetype>(m_Pos++ - m_Start)]);
        uint8_t b = 0;
        return Read(&b, 1) ? b : -1;
    }
    // Moves on to the next 0xFF byte, or to the end; the bytes passed over.
    qint64 SkipToFF() {
        const qint64 from = m_Pos;
        while (m_Pos < m_Size) {
            if (m_Pos < m_Start || m_Pos >= m_Start + m_Block.size()) {
                if (!m_Device.seek(m_Pos)) break;
                m_Block = m_Device.read(kBlock);
                m_Start = m_Pos;
                if (m_Block.isEmpty()) break;
            }
            const char* at = m_Block.constData() + (m_Pos - m_Start);
            const qint64 n = m_Start + m_Block.size() - m_Pos;
            if (const void* hit = std::memchr(at, 0xFF, static_cast<size_t>(n))) {
                m_Pos += static_cast<const char*>(hit) - at;
                break;
            }
            m_Pos += n;
        }
        return m_Pos - from;
    }
    bool Skip(qint64 n) {
        if (n < 0 || n > Left()) return false;
        m_Pos += n;
        return true;
    }
    void Rewind() { m_Pos = 0; }

private:
    static constexpr qint64 kBlock = 64 * 1024;
    QIODevice& m_Device;
    const qint64 m_Size;
    qint64 m_Pos = 0;
    qint64 m_Start = 0;
    QByteArray m_Block;
};

}  // namespace platform

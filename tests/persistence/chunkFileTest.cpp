// chunkFileTest.cpp -- chunk files: the byte layout, var-ints, saving and loading trees, unknown and damaged chunks.
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "bindings/core/chunkFile.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace
{
   typedef std::vector<U8> Bytes;

   /// Reads bits least significant first, as the file stores them; written
   /// apart from BitStream so that the layout is checked independently.
   class BitReader
   {
   public:
      // The size is held in bits, because every read moves by single bits and not by whole bytes.
      BitReader(const U8* data, size_t size) : mData(data), mBits(size * 8) {}
      U32 bits(U32 count)
      {
         // A bit past the end reads as 0 but still moves the position on. A header that is too
         // short therefore gives no crash here; it shows up later, when readHeader compares the
         // position with the stored header length.
         U32 value = 0;
         for (U32 i = 0; i < count; i++, mPos++)
            if (mPos < mBits && (mData[mPos / 8] >> (mPos % 8)) & 1)
               value |= 1u << i;
         return value;
      }
      bool flag() { return bits(1) != 0; }
      // One flag bit of 1 means zero. Otherwise further flags pick the width: the first flag set
      // among 4, 8, 16 and 24 wins, and 31 bits follow when none is set. The value 5 takes 0, 1
      // and four value bits, 6 bits in all; 256 takes 0, 0, 0, 1 and sixteen, which makes 20.
      U32 varInt()
      {
         if (flag())
            return 0;
         for (U32 width : {4u, 8u, 16u, 24u})
            if (flag())
               return bits(width);
         return bits(31);
      }
      size_t position() const { return mPos; }
      void skipTo(size_t position) { mPos = position; }

   private:
      const U8* mData;
      size_t mBits;
      size_t mPos = 0;
   };

   // The fields of one decoded header. In the file the order is version, data length, fourCC,
   // child count and CRC. headerBytes leaves out the length byte in front of the header, so a
   // chunk's data starts at offset + 1 + headerBytes.
   struct ChunkHeader
   {
      U32 version, dataLength, childCount, crc;
      std::string fourCC;
      size_t headerBytes;
   };

   /// Decodes the chunk header at offset.
   ChunkHeader readHeader(const Bytes& file, size_t offset)
   {
      ChunkHeader h{};
      // The first byte of a record gives the length of its header. at() throws if the offset lies
      // outside the file, which ends the test instead of reading stray memory.
      h.headerBytes = file.at(offset);
      BitReader reader(&file[offset + 1], h.headerBytes);
      h.version = reader.varInt();
      h.dataLength = reader.varInt();
      // Remembered before the flag is read, because BitStream has to start at that same flag bit
      // in the Huffman branch.
      const size_t stringStart = reader.position();
      // A clear flag means plain text: an 8-bit length and then 8 bits for each character. These
      // bytes need not start on a byte boundary, since the var-ints before them have odd widths.
      if (!reader.flag())
      {
         const U32 length = reader.bits(8);
         for (U32 i = 0; i < length; i++)
            h.fourCC += char(reader.bits(8));
      }
      else
      {
         // Huffman-coded: BitStream's own tests fix those bits.
         std::vector<U8> copy(&file[offset + 1], &file[offset + 1] + h.headerBytes);
         BitStream bits(copy.data(), S32(copy.size()));
         bits.setBitPosition(S32(stringStart));
         char text[256];
         bits.readString(text);
         h.fourCC = text;
         // BitStream kept its own position, so this reader has to jump to where the string ended
         // before it can read the child count and CRC.
         reader.skipTo(size_t(bits.getBitPosition()));
      }
      h.childCount = reader.varInt();
      h.crc = reader.bits(32);
      // The header is padded to whole bytes, so its bits rounded up must give the stored length:
      // 81 bits, for example, need 11 bytes. A field read with the wrong width tends to show here
      // first.
      EXPECT_EQ((reader.position() + 7) / 8, h.headerBytes);
      return h;
   }

   Bytes toBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
   std::string toText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

   /// The stored form of a CRC: the standard CRC-32 before its final inversion.
   U32 storedCrc(const U8* data, size_t size)
   {
      // zlib inverts the result at the end, and the XOR takes that back. For empty data crc32
      // gives 0, so the stored value is 0xFFFFFFFF, which is what a chunk without data carries.
      return U32(::crc32(0, data, uInt(size))) ^ 0xFFFFFFFFu;
   }

   /// One chunk record built by hand: header through BitStream (whose own
   /// tests fix its bits), then the data.
   Bytes chunkRecord(U32 version, const char* fourCC, U32 childCount, const Bytes& data, S32 dataLengthOverride = -1)
   {
      // The buffer starts as zeros, so the padding bits after the CRC are zero too and two records
      // built from the same values compare equal.
      U8 header[64] = {};
      BitStream bits(header, sizeof(header));
      writeVarInt(bits, version);
      // A negative override means the true size. Any other value goes into the header alone: the
      // CRC and the bytes that follow still belong to the real data, which lets a test claim a
      // length the file doesn't have.
      writeVarInt(bits, dataLengthOverride >= 0 ? U32(dataLengthOverride) : U32(data.size()));
      bits.writeString(fourCC, 4);
      writeVarInt(bits, childCount);
      bits.writeInt(S32(storedCrc(data.data(), data.size())), 32);
      // The braces matter: they make a vector with one element, the header length. With
      // parentheses it would be a vector of that many zero bytes.
      Bytes record{U8(bits.getPosition())};
      record.insert(record.end(), header, header + bits.getPosition());
      record.insert(record.end(), data.begin(), data.end());
      return record;
   }

   // Records are laid end to end with a parent before its children. Nothing but the child counts
   // in the headers tells where a subtree ends, so the caller must keep the counts and the order
   // in step.
   Bytes fileOf(const std::vector<Bytes>& records, U32 version = 2)
   {
      Bytes file = toBytes("XCHK");
      // The version goes in low byte first, so version 2 becomes 02 00 00 00.
      for (int i = 0; i < 4; i++)
         file.push_back(U8(version >> (8 * i)));
      for (const Bytes& record : records)
         file.insert(file.end(), record.begin(), record.end());
      return file;
   }

   /// Loads bytes as a chunk file; the root (registered, in
   /// "ChunkFileGroup") or null.  The ChunkFile itself is dropped.
   SimChunk* loadBytes(const Bytes& bytes)
   {
      // MemStream gets a writable pointer, so it works on a copy and the caller's bytes stay
      // untouched for later comparison. The stream is opened for reading only.
      Bytes copy = bytes;
      MemStream stream(U32(copy.size()), copy.data(), true, false);
      ChunkFile* file = static_cast<ChunkFile*>(ChunkFile::createFromStream(stream));
      // The root has to be fetched before the ChunkFile is deleted. It outlives that object, so a
      // caller that gets a root must call deleteObject on it, or it stays in the group and upsets
      // later size checks.
      SimChunk* root = file ? file->getRoot() : nullptr;
      delete file;
      return root;
   }

   // Builds the data of a version 2 TEXT chunk: the length twice, each as four bytes with the low
   // byte first, then the characters without a terminator. "abc" gives 03 00 00 00 twice and then
   // 61 62 63, 11 bytes in all.
   Bytes textData(const std::string& text)
   {
      Bytes data;
      for (int twice = 0; twice < 2; twice++)
         for (int i = 0; i < 4; i++)
            data.push_back(U8(text.size() >> (8 * i)));
      data.insert(data.end(), text.begin(), text.end());
      return data;
   }

   // A chunk class of the tests only: counts its constructions.
   int sProbeConstructions = 0;
   class ProbeChunk : public SimChunk
   {
      typedef SimChunk Parent;

   public:
      DECLARE_CONOBJECT(ProbeChunk);
      static constexpr U32 ChunkFourCC = makeFourCC('P', 'R', 'B', 'E');
      ProbeChunk() { sProbeConstructions++; }
      U32 getChunkFourCC() const override { return ChunkFourCC; }
   };
   IMPLEMENT_CONOBJECT(ProbeChunk);
   // Runs during static initialisation, before any test, so the class is already registered when
   // initChunkMappings is called.
   SimChunkRegistration sProbeRegistration(ProbeChunk::getStaticClassRep(), ProbeChunk::ChunkFourCC);
}

TEST(ChunkFile, VarIntsTakeTheirBitCountsAndReadBack)
{
   // The values sit on both sides of each change of width. 15 still fits 4 bits and costs 2 + 4 =
   // 6, while 16 needs the 8-bit form and costs 3 + 8 = 11. 0x7FFFFFFF is the largest value that
   // 31 bits can hold.
   const std::pair<U32, S32> cases[] = {{0, 1}, {1, 6}, {15, 6}, {16, 11}, {255, 11}, {256, 20}, {70000, 29},
                                        {16777215, 29}, {16777216, 36}, {0x7FFFFFFF, 36}};
   for (const auto& c : cases)
   {
      U8 buffer[8] = {};
      BitStream stream(buffer, sizeof(buffer));
      writeVarInt(stream, c.first);
      EXPECT_EQ(stream.getBitPosition(), c.second) << c.first;
      stream.setBitPosition(0);
      EXPECT_EQ(readVarInt(stream), c.first);
      EXPECT_FALSE(stream.hasError());
   }
}

TEST(ChunkFile, SavedBytesFollowTheLayoutAndLoadBackAsTheSameTree)
{
   GameFolder game;
   // "Hello" must keep its case although "hello" is interned first.
   StringTable::insert("hello");
   ASSERT_EQ(runGameScript("%root = new SimChunk(); %t = new TextChunk() { textData = \"Hello\"; }; %root.add(%t);"
                           "%ok = saveChunkFile(%root, \"game/tree.chunk\"); %root.delete(); return %ok;"),
             "1");
   const Bytes file = toBytes(game.read("game/tree.chunk"));
   // Must be an ASSERT, since the next line takes the first 8 bytes and would run past the end of
   // a shorter file.
   ASSERT_GE(file.size(), 8u);
   // The length 8 is passed along because the expected text holds zero bytes, where a plain C
   // string would stop.
   EXPECT_EQ(toText(Bytes(file.begin(), file.begin() + 8)), std::string("XCHK\x02\x00\x00\x00", 8));

   const ChunkHeader root = readHeader(file, 8);
   EXPECT_EQ(root.version, 1u);
   EXPECT_EQ(root.dataLength, 0u);
   EXPECT_EQ(root.fourCC, "SCHK");
   EXPECT_EQ(root.childCount, 1u);
   EXPECT_EQ(root.crc, 0xFFFFFFFFu);

   // The root has no data, so its first child starts straight after its header: 8 bytes of file
   // header, 1 length byte, then the root's headerBytes.
   const size_t textOffset = 8 + 1 + root.headerBytes;
   const ChunkHeader text = readHeader(file, textOffset);
   EXPECT_EQ(text.version, 2u);
   EXPECT_EQ(text.fourCC, "TEXT");
   EXPECT_EQ(text.childCount, 0u);
   const Bytes expectedData = textData("Hello");
   const size_t dataOffset = textOffset + 1 + text.headerBytes;
   ASSERT_EQ(text.dataLength, expectedData.size());
   // Comparing up to the end of the file also shows that nothing follows the last chunk.
   EXPECT_EQ(Bytes(file.begin() + dataOffset, file.end()), expectedData);
   EXPECT_EQ(text.crc, storedCrc(expectedData.data(), expectedData.size()));

   // Loading gives the same tree, kept in "ChunkFileGroup".
   game.rescan();
   EXPECT_EQ(runGameScript("%r = loadChunkFile(\"game/tree.chunk\"); %t = %r.getObject(0);"
                           "return %r.getClassName() SPC %r.getCount() SPC %t.getClassName() SPC %t.textData SPC %r.getGroup().getName();"),
             "SimChunk 1 TextChunk Hello ChunkFileGroup");

   EXPECT_EQ(runGameScript("new SimGroup(NotAChunk); return saveChunkFile(NotAChunk, \"game/x.chunk\");"), "0");
   EXPECT_TRUE(game.saw("writeChunkFile - Unable to locate root chunk 'NotAChunk'"));
   EXPECT_EQ(runGameScript("return loadChunkFile(\"game/missing.chunk\");"), "0");
   EXPECT_TRUE(game.saw("loadChunkFile - failed to open 'game/missing.chunk'"));
}

TEST(ChunkFile, ClassesAreMappedWithoutMakingObjects)
{
   GameFolder game;
   sProbeConstructions = 0;
   initChunkMappings();
   EXPECT_EQ(sProbeConstructions, 0);
   EXPECT_TRUE(game.saw("Initializing chunk mappings..."));
   EXPECT_TRUE(game.saw("   o 'SCHK' maps to SimChunk"));
   EXPECT_TRUE(game.saw("   o 'TEXT' maps to TextChunk"));
   EXPECT_TRUE(game.saw("   o 'PRBE' maps to ProbeChunk"));
   // Asking for one chunk must construct exactly one object. With the zero checked above, this
   // shows that the mapping holds a way to create the class and not a ready-made instance.
   SimChunk* probe = SimChunk::createChunkFromFourCC(ProbeChunk::ChunkFourCC);
   EXPECT_NE(dynamic_cast<ProbeChunk*>(probe), nullptr);
   EXPECT_EQ(sProbeConstructions, 1);
   delete probe;
}

TEST(ChunkFile, UnknownChunksKeepTheirIdentityAndBytesThroughASave)
{
   GameFolder game;
   // The 0xFF and the zero at the end would be lost or cut off if the data were ever handled as
   // text.
   const Bytes foreign = {1, 2, 3, 0xFF, 0};
   const Bytes original = fileOf({chunkRecord(1, "SCHK", 2, {}), chunkRecord(7, "ABCD", 0, foreign),
                                  chunkRecord(3, "TEXT", 0, textData("from a newer program"))});
   SimChunk* root = loadBytes(original);
   ASSERT_NE(root, nullptr);
   // This message spells the code from its last character to its first, so the file's ABCD appears
   // as DCBA.
   EXPECT_TRUE(game.saw("SimChunk::createChunkFromFourCC - encountered unknown fourCC 'DCBA'"));
   EXPECT_TRUE(game.saw("ChunkFile::loadInner - found a 'TEXT' chunk with version 3; highest supported version is 2. "
                        "Treating as unknown chunk..."));
   ASSERT_EQ(root->size(), 2u);
   UnknownChunk* abcd = dynamic_cast<UnknownChunk*>(root->objectAt(0));
   ASSERT_NE(abcd, nullptr);
   EXPECT_EQ(abcd->getUnknownFourCC(), makeFourCC('A', 'B', 'C', 'D'));
   EXPECT_EQ(abcd->getUnknownVersion(), 7u);
   EXPECT_EQ(Bytes(abcd->getData(), abcd->getData() + abcd->getDataSize()), foreign);
   // The TEXT chunk has a known fourCC but version 3, above the supported 2, so it too is kept as
   // raw bytes. Reading it as a TextChunk would bring it back out as version 2.
   EXPECT_NE(dynamic_cast<UnknownChunk*>(root->objectAt(1)), nullptr);

   // Saved again, the file is the same byte for byte.
   ChunkFile file(root);
   ASSERT_TRUE(file.save(game.path("game/again.chunk").c_str()));
   EXPECT_EQ(toBytes(game.read("game/again.chunk")), original);
   root->deleteObject();
}

TEST(ChunkFile, OldTextVersionsNonChunkChildrenAndHeaderChecks)
{
   GameFolder game;
   // Version 1 text: a bit-stream string.
   U8 buffer[64] = {};
   BitStream bits(buffer, sizeof(buffer));
   bits.writeString("Old Text");
   SimChunk* old = loadBytes(fileOf({chunkRecord(1, "TEXT", 0, Bytes(buffer, buffer + bits.getPosition()))}));
   // Asserted first, because the static_cast on the next line is only valid for a real TextChunk.
   ASSERT_NE(dynamic_cast<TextChunk*>(old), nullptr);
   EXPECT_STREQ(static_cast<TextChunk*>(old)->getText(), "Old Text");
   old->deleteObject();

   // A child that is no chunk is written as an empty placeholder.
   ASSERT_EQ(runGameScript("%root = new SimChunk(); %root.add(new ScriptObject()); %root.add(new TextChunk());"
                           "%ok = saveChunkFile(%root, \"game/mixed.chunk\"); %root.delete(); return %ok;"),
             "1");
   EXPECT_EQ(game.lines().size() > 0 && game.lines().back().rfind("ChunkFile::saveInner - got unexpected class 'ScriptObject' as child of object ", 0), 0u);
   const Bytes mixed = toBytes(game.read("game/mixed.chunk"));
   // The placeholder is the root's first child. Keeping a record for it leaves the root's child
   // count of 2 true, so the TextChunk behind it still loads.
   const ChunkHeader placeholder = readHeader(mixed, 8 + 1 + readHeader(mixed, 8).headerBytes);
   EXPECT_EQ(placeholder.version, 0u);
   EXPECT_EQ(placeholder.fourCC, "");
   // Here the CRC is a plain 0, unlike the 0xFFFFFFFF of a real chunk with no data.
   EXPECT_EQ(placeholder.crc, 0u);
   SimChunk* reloaded = loadBytes(mixed);
   ASSERT_NE(reloaded, nullptr);
   EXPECT_EQ(reloaded->size(), 2u);
   reloaded->deleteObject();

   struct Case
   {
      Bytes file;
      const char* message;
   };
   const Bytes body = chunkRecord(1, "SCHK", 0, {});
   // Only version 2 is accepted. The last case ends right after the magic, and a version that
   // can't be read counts as one from the past.
   const Case cases[] = {
      {Bytes{'X', 'C', 'H', 'Q', 2, 0, 0, 0}, "ChunkFile::load - unexpected header value!"},
      {fileOf({body}, 0), "ChunkFile::load - encountered file header version from the past!"},
      {fileOf({body}, 1), "ChunkFile::load - encountered file header version from the past!"},
      {fileOf({body}, 3), "ChunkFile::load - encountered file header version from the future!"},
      {Bytes{'X', 'C', 'H', 'K'}, "ChunkFile::load - encountered file header version from the past!"},
   };
   for (const Case& c : cases)
   {
      // Several cases expect the same message, so the log is emptied before each one; otherwise a
      // line left by an earlier case would satisfy a later check.
      game.clear();
      EXPECT_EQ(loadBytes(c.file), nullptr);
      EXPECT_TRUE(game.saw(c.message)) << c.message;
   }
}

TEST(ChunkFile, DamagedFilesFailWithAMessageAndLeaveNothingBehind)
{
   GameFolder game;
   ASSERT_EQ(runGameScript("%root = new SimChunk(); %a = new SimChunk(); %root.add(%a); %a.add(new TextChunk() { textData = \"abc\"; });"
                           "%root.add(new TextChunk() { textData = \"xyz\"; }); %ok = saveChunkFile(%root, \"game/good.chunk\");"
                           "%root.delete(); return %ok;"),
             "1");
   const Bytes good = toBytes(game.read("game/good.chunk"));
   SimGroup* group = Sim::getChunkFileGroup();
   // Taken before the broken loads, so that a partly built tree left in the group by any of them
   // shows as a larger size.
   const U32 before = group->size();

   // Every cut of the file fails with a message.
   for (size_t length = 8; length < good.size(); length++)
   {
      game.clear();
      EXPECT_EQ(loadBytes(Bytes(good.begin(), good.begin() + length)), nullptr) << length;
      EXPECT_FALSE(game.lines().empty()) << length;
   }
   EXPECT_EQ(group->size(), before);

   // Counts and lengths beyond the bytes left are refused before anything is allocated.
   game.clear();
   EXPECT_EQ(loadBytes(fileOf({chunkRecord(1, "SCHK", 0, {}, 1000000000)})), nullptr);
   EXPECT_TRUE(game.saw("ChunkFile::loadInner - a 'SCHK' chunk claims 1000000000 data bytes with 0 left; the file is damaged."));
   game.clear();
   EXPECT_EQ(loadBytes(fileOf({chunkRecord(1, "SCHK", 2000000000, {})})), nullptr);
   EXPECT_TRUE(game.saw("ChunkFile::loadInner - a 'SCHK' chunk claims 2000000000 children with 0 bytes left; the file is damaged."));
   // A text longer than its block.
   Bytes lying = textData("abc");
   // Changes the low byte of the first length from 3 to 200, while the block still holds three
   // characters. chunkRecord computes the CRC afterwards, over the altered bytes, so the checksum
   // agrees and only the length is wrong.
   lying[0] = 200;
   game.clear();
   EXPECT_EQ(loadBytes(fileOf({chunkRecord(2, "TEXT", 0, lying)})), nullptr);
   EXPECT_TRUE(game.saw("ChunkFile::loadInner - the data of a 'TEXT' chunk does not read; the file is damaged."));

   // Nesting without end stops at the depth limit instead of the stack's.
   std::vector<Bytes> chain(100000, chunkRecord(1, "SCHK", 1, {}));
   chain.push_back(chunkRecord(1, "SCHK", 0, {}));
   game.clear();
   EXPECT_EQ(loadBytes(fileOf(chain)), nullptr);
   EXPECT_TRUE(game.saw("ChunkFile::loadInner - chunks nested deeper than 256; the file is damaged."));
   EXPECT_EQ(group->size(), before);
}

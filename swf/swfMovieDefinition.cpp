// swfMovieDefinition.cpp -- reading the SWF header and tags into a movie definition.
#include "swf/swfMovieDefinition.h"

#include "swf/swfInstance.h"
#include "swf/swfReader.h"
#include "swf/swfShape.h"
#include "swf/swfValue.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace swf
{
   namespace
   {
      /// Movies larger than this uncompressed are refused (a CWS header may claim anything).
      constexpr uint32_t MaxMovieBytes = 256u * 1024u * 1024u;

      // The tags readTags acts on. The values are the codes in the upper ten bits of a tag header,
      // so they are fixed by the file format.
      enum TagCode
      {
         TagEnd = 0,
         TagShowFrame = 1,
         TagDefineShape = 2,
         TagPlaceObject = 4,
         TagRemoveObject = 5,
         TagDefineBits = 6,
         TagDefineButton = 7,
         TagJpegTables = 8,
         TagSetBackgroundColor = 9,
         TagDefineFont = 10,
         TagDoAction = 12,
         TagDefineSound = 14,
         TagStartSound = 15,
         TagDefineBitsLossless = 20,
         TagDefineBitsJpeg2 = 21,
         TagDefineShape2 = 22,
         TagPlaceObject2 = 26,
         TagRemoveObject2 = 28,
         TagDefineShape3 = 32,
         TagDefineButton2 = 34,
         TagDefineBitsJpeg3 = 35,
         TagDefineBitsLossless2 = 36,
         TagDefineSprite = 39,
         TagFrameLabel = 43,
         TagDefineFont2 = 48,
         TagDefineFont3 = 75,
      };

      /// The whole file with the body inflated for CWS; false with a message.
      bool expand(const uint8_t* data, size_t size, std::vector<uint8_t>& out)
      {
         // The size test must come first: the signature, the version byte and the four length
         // bytes are read without further checks.
         if (size < 8 || (std::memcmp(data, "FWS", 3) != 0 && std::memcmp(data, "CWS", 3) != 0))
         {
            log_error("not an SWF file (no FWS or CWS header)\n");
            return false;
         }
         if (data[0] == 'F')
         {
            out.assign(data, data + size);
            return true;
         }
         // The length is little-endian and counts the whole uncompressed file with its 8-byte
         // header, so it compares directly with out.size(): bytes 00 10 00 00 mean 4096.
         const uint32_t declared = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 |
                                   uint32_t(data[7]) << 24;
         if (declared > MaxMovieBytes)
         {
            log_error("compressed movie claims %u bytes; refused\n", declared);
            return false;
         }
         // The first 8 bytes are not compressed even in a CWS file. Copying them first gives both
         // kinds the same layout: version at byte 3, body from byte 8.
         out.assign(data, data + 8);
         z_stream z{};
         // The zeroed z_stream matters: inflateInit reads its allocator fields, and null there
         // selects zlib's own.
         if (inflateInit(&z) != Z_OK)
            return false;
         z.next_in = const_cast<Bytef*>(data + 8);
         z.avail_in = uInt(size - 8);
         uint8_t chunk[16384];
         int result = Z_OK;
         // Stopping at the declared size limits a stream that inflates to more than its header
         // says. The last chunk is kept whole, so out can end up to 16383 bytes longer than
         // declared.
         while (result == Z_OK && out.size() < declared)
         {
            z.next_out = chunk;
            z.avail_out = sizeof(chunk);
            result = inflate(&z, Z_NO_FLUSH);
            out.insert(out.end(), chunk, chunk + (sizeof(chunk) - z.avail_out));
            if (z.avail_out == sizeof(chunk) && result == Z_OK)
               break;   // no progress: the input ran out
         }
         inflateEnd(&z);
         if (result != Z_STREAM_END && result != Z_OK)
         {
            log_error("bad zlib data in compressed movie (%s)\n", z.msg ? z.msg : "error");
            return false;
         }
         if (out.size() < declared)
            log_error("compressed movie ends early (%u of %u bytes); reading what there is\n", unsigned(out.size()),
                      declared);
         return true;
      }


      // Reads the sound header and brings the data to plain PCM, then hands it to the sound
      // handler. Null when the header is cut short, which the define step in readTags passes over.
      std::shared_ptr<SoundCharacter> readSound(Reader& in, uint16_t id)
      {
         auto sound = std::make_shared<SoundCharacter>(id);
         // One byte packs four fields: 4 bits of format, 2 of rate, 1 for 16-bit and 1 for stereo.
         // 0x3F is format 3 at 44100 Hz, 16-bit, stereo.
         const int format = int(in.ubits(4));
         static const int rates[4] = {5512, 11025, 22050, 44100};
         sound->rate = rates[in.ubits(2)];
         const bool sixteen = in.flag();
         sound->stereo = in.flag();
         // The cap keeps the unsigned 32-bit count from turning negative in an int.
         sound->sampleCount = int(std::min<uint32_t>(in.u32(), 1u << 28));
         if (in.overrun())
            return nullptr;
         const uint8_t* data = in.current();
         const size_t size = in.remaining();
         if (format == 1)
         {
            std::vector<int16_t> pcm = decodeAdpcm(data, size, sound->stereo, sound->sampleCount);
            sound->samples.resize(pcm.size() * 2);
            // Writes the low byte first whatever the host's byte order: -2 becomes FE FF.
            for (size_t i = 0; i < pcm.size(); ++i)
            {
               sound->samples[i * 2] = uint8_t(pcm[i] & 0xFF);
               sound->samples[i * 2 + 1] = uint8_t((pcm[i] >> 8) & 0xFF);
            }
            sound->format = SoundPcm16;
         }
         else if (format == 0 || format == 3)
         {
            sound->samples.assign(data, data + size);
            sound->format = sixteen ? SoundPcm16 : SoundPcm8;
         }
         else
         {
            // The character is still returned, without samples, so that its id gets defined like
            // that of other sounds.
            log_error("sound %d: format %d is not supported; it stays silent\n", id, format);
            return sound;
         }
         // Sounds go to the handler while the movie is being read, so a handler has to be set
         // before then for this step to create them.
         if (sound_handler* handler = get_sound_handler())
         {
            // A frame is one sample for each channel: 16-bit stereo takes 4 bytes, so 8820 bytes
            // are 2205 frames. Format 1 counts 2 bytes a sample whatever its size flag said,
            // because decodeAdpcm gives 16-bit output.
            const int frames = int(sound->samples.size() / size_t((sixteen || format == 1 ? 2 : 1) * (sound->stereo ? 2 : 1)));
            sound->handlerIndex = handler->createSound(sound->samples.data(), int(sound->samples.size()), frames,
                                                       sound->format, sound->rate, sound->stereo);
         }
         return sound;
      }

      // Reads both button forms. The second adds an offset to its actions, a colour transform in
      // each record and a chain of action blocks with conditions; the first has one block that
      // follows the records.
      std::shared_ptr<ButtonCharacter> readButton(Reader& in, uint16_t id, bool second)
      {
         auto button = std::make_shared<ButtonCharacter>(id);
         size_t actionStart = 0;
         if (second)
         {
            in.u8();   // track as menu
            // The offset counts from its own field, so the position is taken before reading it: a
            // field at 3 holding 20 puts the actions at 23. Zero means there are none.
            const size_t here = in.position();
            const uint16_t offset = in.u16();
            actionStart = offset ? here + offset : 0;
         }
         for (;;)
         {
            // A zero flags byte ends the record list; the overrun test ends it when the data stops
            // without one.
            const uint8_t flags = in.u8();
            if (flags == 0 || in.overrun())
               break;
            ButtonCharacter::Record record;
            record.states = flags & 0x0F;
            record.characterId = in.u16();
            record.depth = in.u16();
            record.matrix = in.matrix();
            if (second)
               record.colorTransform = in.colorTransform(true);
            // A record that is cut short is dropped, while those before it stay.
            if (in.overrun())
               break;
            button->records.push_back(record);
         }
         // Copies at most what is left and does not move the reader, so the block loop below has
         // to skip the code itself.
         const auto takeActions = [](Reader& r, size_t size) {
            auto code = std::make_shared<std::vector<uint8_t>>(r.current(), r.current() + std::min(size, r.remaining()));
            return code;
         };
         // The first form stores no condition; its actions are entered under OverDownToOverUp with
         // key 0, meaning no key.
         if (!second)
            button->actions.push_back({ButtonCharacter::OverDownToOverUp, 0, takeActions(in, in.remaining())});
         else if (actionStart > 0 && actionStart <= in.size())
         {
            // Moves forward only. If the records already ran past the offset, reading goes on from
            // where they ended.
            in.skip(actionStart > in.position() ? actionStart - in.position() : 0);
            for (;;)
            {
               const uint16_t size = in.u16();
               const uint8_t conditions = in.u8();
               const uint8_t key = in.u8();
               if (in.overrun())
                  break;
               // The size covers the whole block, including its own 2 bytes and the 2 of
               // conditions and key, so 30 leaves 26 bytes of code. Sizes 1 to 3 give no code
               // instead of wrapping below zero. Size 0 marks the last block, which takes the rest
               // of the tag.
               const size_t length = size ? std::min<size_t>(size >= 4 ? size - 4 : 0, in.remaining()) : in.remaining();
               // The key code sits in the upper seven bits: 26 gives 13, the enter key, in the
               // numbering buttonKey produces.
               button->actions.push_back({conditions, key >> 1, takeActions(in, length)});
               in.skip(length);
               if (size == 0)
                  break;
            }
         }
         return button;
      }
   }

   // Follows the same header layout as read() but stops before the tags. The version is set last,
   // so each early return leaves it 0, the sign of failure.
   MovieInfo MovieDefinition::readInfo(const uint8_t* data, size_t size)
   {
      MovieInfo info;
      if (size < 8 || (std::memcmp(data, "FWS", 3) != 0 && std::memcmp(data, "CWS", 3) != 0))
      {
         log_error("not an SWF file (no FWS or CWS header)\n");
         return info;
      }
      std::vector<uint8_t> head;
      // 64 bytes are plenty: the rectangle takes at most 5 + 4 * 31 bits, or 17 bytes, and the
      // rate and count 4 more, after the 8-byte header.
      if (data[0] == 'F')
         head.assign(data, data + std::min<size_t>(size, 64));
      else
      {
         // Only the first bytes are needed: inflate as far as they go.
         head.assign(data, data + 8);
         // Room for the 8 header bytes and 64 inflated ones, the amount given to avail_out below.
         head.resize(72);
         z_stream z{};
         if (inflateInit(&z) != Z_OK)
            return info;
         z.next_in = const_cast<Bytef*>(data + 8);
         z.avail_in = uInt(size - 8);
         z.next_out = head.data() + 8;
         z.avail_out = 64;
         const int result = inflate(&z, Z_SYNC_FLUSH);
         // Cuts the buffer to what inflate really wrote, so padding zeros are not read as a
         // header: with avail_out at 24 the size becomes 48.
         head.resize(8 + (64 - z.avail_out));
         if (result != Z_OK && result != Z_STREAM_END)
         {
            log_error("bad zlib data in compressed movie (%s)\n", z.msg ? z.msg : "error");
            inflateEnd(&z);
            return info;
         }
         inflateEnd(&z);
      }
      Reader in(head.data() + 8, head.size() - 8);
      const Rect frame = in.rect();
      // The rate is 8.8 fixed point: 0x0C80 is 3200, and 3200 / 256 gives 12.5 frames a second.
      info.frameRate = in.u16() / 256.0f;
      info.frameCount = in.u16();
      if (in.overrun())
      {
         log_error("movie header is cut short\n");
         return info;
      }
      // A version byte of 0 is reported as 1, since 0 would tell the caller that the file could
      // not be read.
      info.version = head[3] ? head[3] : 1;
      // SWF measures in twips, 20 to a pixel: a width of 11000 gives 550. Fractions of a pixel are
      // dropped.
      info.width = int(frame.x1 - frame.x0) / 20;
      info.height = int(frame.y1 - frame.y0) / 20;
      return info;
   }

   // Null comes only from expand or a header cut short. Damage further on does not fail the movie:
   // readTags keeps the frames it got and always leaves at least one.
   std::shared_ptr<MovieDefinition> MovieDefinition::read(const uint8_t* data, size_t size)
   {
      std::vector<uint8_t> file;
      if (!expand(data, size, file))
         return nullptr;
      auto movie = std::make_shared<MovieDefinition>();
      movie->mVersion = file[3];
      // The file buffer lives only for this call, so readTags copies the bytes it keeps, such as
      // actions and bitmap data.
      Reader in(file.data() + 8, file.size() - 8);
      movie->mFrameRect = in.rect();
      movie->mFrameRate = in.u16() / 256.0f;
      in.u16();   // the header's frame count: the ShowFrame tags count instead
      if (in.overrun())
      {
         log_error("movie header is cut short\n");
         return nullptr;
      }
      movie->readTags(in, movie->mTimeline, false);
      return movie;
   }

   // Collects control tags in frame and moves them into the timeline at each ShowFrame.
   // Definitions go both into the dictionary and into the frame as Define entries, so a player can
   // follow them in file order. A sprite calls this once more for its own timeline, with inSprite
   // set, which keeps the recursion to one level.
   bool MovieDefinition::readTags(Reader& in, Timeline& timeline, bool inSprite)
   {
      std::vector<ControlTag> frame;
      bool ended = false;
      while (!ended && in.remaining() > 0)
      {
         // The low six bits are the length and the rest the code: 0x0243 is tag 9 with 3 bytes. A
         // length of 63 means that the real one follows in 32 bits.
         const uint16_t header = in.u16();
         const int code = header >> 6;
         uint32_t length = header & 63;
         if (length == 63)
            length = in.u32();
         // Must come before the tag's reader is made, which would otherwise reach past the data.
         // Frames and tags collected so far are kept.
         if (in.overrun() || length > in.remaining())
         {
            log_error("tag %d runs past the end of the movie; the rest is ignored\n", code);
            break;
         }
         // Each tag gets a reader of its own length and the outer one moves on at once, so a case
         // that reads too little or too much cannot shift the tags after it.
         Reader tag(in.current(), length);
         in.skip(length);

         const auto define = [&](std::shared_ptr<Character> character) {
            if (!character)
               return;
            if (inSprite)
               return;   // sprites hold control tags only
            // A later definition with the same id replaces the earlier one here, while the frames
            // keep both through their Define entries. This line must stay ahead of the move below,
            // which empties character.
            mDictionary[character->id()] = character;
            ControlTag t;
            t.type = ControlTag::Define;
            t.character = std::move(character);
            frame.push_back(std::move(t));
         };

         switch (code)
         {
         case TagEnd:
            ended = true;
            break;
         case TagShowFrame:
            timeline.frames.push_back(std::move(frame));
            // A moved-from vector is valid but its content is unspecified; clear() makes sure that
            // the next frame starts empty.
            frame.clear();
            break;
         case TagDefineShape:
         case TagDefineShape2:
         case TagDefineShape3:
         {
            auto shape = std::make_shared<ShapeCharacter>(tag.u16());
            // A shape that fails to read fully is still defined, so places that name its id find a
            // character.
            if (!shape->read(tag, code))
               log_error("shape %d is cut short; drawn as far as it was read\n", shape->id());
            define(shape);
            break;
         }
         case TagJpegTables:
            // Held for the DefineBits tags that follow. They join the tables as they are read, so
            // the tables must come first in the file.
            mJpegTables.assign(tag.current(), tag.current() + tag.remaining());
            break;
         case TagDefineBits:
         {
            const uint16_t id = tag.u16();
            define(std::make_shared<BitmapCharacter>(id, BitmapCharacter::Jpeg,
                                                     joinJpegTables(mJpegTables, tag.current(), tag.remaining())));
            break;
         }
         case TagDefineBitsJpeg2:
         case TagDefineBitsJpeg3:
         case TagDefineBitsLossless:
         case TagDefineBitsLossless2:
         {
            const uint16_t id = tag.u16();
            // Only the encoding is settled here; the bytes after the id go into the character as
            // they stand.
            const BitmapCharacter::Encoding encoding = code == TagDefineBitsJpeg2        ? BitmapCharacter::Jpeg
                                                       : code == TagDefineBitsJpeg3      ? BitmapCharacter::JpegAlpha
                                                       : code == TagDefineBitsLossless   ? BitmapCharacter::Lossless
                                                                                         : BitmapCharacter::Lossless2;
            define(std::make_shared<BitmapCharacter>(id, encoding,
                                                     std::vector<uint8_t>(tag.current(), tag.current() + tag.remaining())));
            break;
         }
         case TagDefineSprite:
         {
            auto sprite = std::make_shared<SpriteCharacter>(tag.u16());
            tag.u16();   // frame count: the sprite's ShowFrame tags count instead
            // A sprite within a sprite is not read, and define then drops it; its bytes were
            // already skipped by the outer reader.
            if (!inSprite)
               readTags(tag, sprite->timeline, true);
            define(sprite);
            break;
         }
         case TagDefineButton:
         case TagDefineButton2:
         {
            const uint16_t id = tag.u16();
            define(readButton(tag, id, code == TagDefineButton2));
            break;
         }
         case TagDefineSound:
         {
            const uint16_t id = tag.u16();
            define(readSound(tag, id));
            break;
         }
         case TagDefineFont:
         case TagDefineFont2:
         case TagDefineFont3:
         {
            auto font = std::make_shared<FontCharacter>(tag.u16());
            // This font form opens with a table of 16-bit offsets, and the first offset equals the
            // table's size in bytes. Half of it is the glyph count: 52 means 26 glyphs.
            if (code == TagDefineFont)
               font->glyphCount = tag.u16() / 2;
            else
            {
               tag.u8();   // flags
               tag.u8();   // language
               const int nameLength = tag.u8();
               // The overrun test ends the loop early when the name length claims more than the
               // tag holds.
               for (int i = 0; i < nameLength && !tag.overrun(); ++i)
                  font->name.push_back(char(tag.u8()));
               font->glyphCount = tag.u16();
            }
            // Matches the test in define, so fonts inside a sprite enter neither the font list nor
            // the dictionary.
            if (!inSprite)
               mFonts.push_back(font);
            define(font);
            break;
         }
         case TagPlaceObject:
         case TagPlaceObject2:
         {
            ControlTag t;
            t.type = ControlTag::Place;
            if (code == TagPlaceObject)
            {
               t.hasCharacter = t.hasMatrix = true;
               t.characterId = tag.u16();
               t.depth = tag.u16();
               t.matrix = tag.matrix();
               // This form has no flag for the colour transform; bytes left over after the matrix
               // are the sign that there is one.
               if (tag.remaining() > 0)
               {
                  t.hasColorTransform = true;
                  t.colorTransform = tag.colorTransform(false);
               }
            }
            else
            {
               // Fields follow in the order tested below and only when their bit is set, so the
               // order of these reads must not change. Flags 0x26 mean a character, a matrix and a
               // name. The single = in the conditions is meant: it stores the flag and tests it.
               const uint8_t flags = tag.u8();
               t.move = flags & 0x01;
               t.depth = tag.u16();
               if ((t.hasCharacter = flags & 0x02))
                  t.characterId = tag.u16();
               if ((t.hasMatrix = flags & 0x04))
                  t.matrix = tag.matrix();
               if ((t.hasColorTransform = flags & 0x08))
                  t.colorTransform = tag.colorTransform(true);
               if ((t.hasRatio = flags & 0x10))
                  t.ratio = tag.u16();
               if ((t.hasName = flags & 0x20))
                  t.name = tag.string();
               if ((t.hasClipDepth = flags & 0x40))
                  t.clipDepth = tag.u16();
            }
            // The check comes after all the fields, so a tag that is half read does not reach the
            // frame at all.
            if (tag.overrun())
               log_error("place tag at depth %d is cut short; ignored\n", t.depth);
            else
               frame.push_back(std::move(t));
            break;
         }
         case TagRemoveObject:
         case TagRemoveObject2:
         {
            ControlTag t;
            t.type = ControlTag::Remove;
            // Only the older form names the character; it stands before the depth and has to be
            // read to reach it.
            if (code == TagRemoveObject)
               t.characterId = tag.u16();
            t.depth = tag.u16();
            if (!tag.overrun())
               frame.push_back(std::move(t));
            break;
         }
         case TagSetBackgroundColor:
         {
            ControlTag t;
            t.type = ControlTag::Background;
            t.color = tag.rgb();
            frame.push_back(std::move(t));
            break;
         }
         case TagFrameLabel:
            // The label belongs to the frame still being collected, whose 0-based index is the
            // number of frames finished: after two ShowFrames it is 2. A repeated label keeps the
            // last frame. Keys are lowered so that lookups can ignore case.
            timeline.labels[lowerName(tag.string())] = timeline.frameCount();
            break;
         case TagDoAction:
         {
            ControlTag t;
            t.type = ControlTag::Actions;
            // Shared, so that queued actions can hold the code without copying it.
            t.actions = std::make_shared<std::vector<uint8_t>>(tag.current(), tag.current() + tag.remaining());
            frame.push_back(std::move(t));
            break;
         }
         case TagStartSound:
         {
            ControlTag t;
            t.type = ControlTag::StartSound;
            t.characterId = tag.u16();
            const uint8_t flags = tag.u8();
            t.stopSound = flags & 0x20;
            // The two optional 32-bit fields are read only to get past them to the loop count.
            if (flags & 0x01)
               tag.u32();
            if (flags & 0x02)
               tag.u32();
            if (flags & 0x04)
               t.loopCount = tag.u16();
            if (!tag.overrun())
               frame.push_back(std::move(t));
            break;
         }
         default:
            break;   // not needed by the kit: skipped by its length
         }
      }
      // Tags after the last ShowFrame still make up a frame, also when the data broke off early.
      if (!frame.empty())
         timeline.frames.push_back(std::move(frame));
      // Guarantees a frame 0, so that code starting at the first frame has one even in an empty
      // movie or sprite.
      if (timeline.frames.empty())
         timeline.frames.emplace_back();
      return true;
   }

   // shared_from_this needs a definition already owned by a shared_ptr, as read() makes it. The
   // instance gets a share in that ownership.
   std::shared_ptr<MovieInstance> MovieDefinition::createInstance()
   {
      return std::make_shared<MovieInstance>(shared_from_this());
   }

   // Null for an index out of range and for a texture whose holders are gone. An index holds only
   // until the next keepTexture, which may close gaps and shift later entries down.
   bitmap_info* MovieDefinition::bitmap(int index) const
   {
      if (index < 0 || size_t(index) >= mTextures.size())
         return nullptr;
      std::shared_ptr<bitmap_info> texture = mTextures[size_t(index)].lock();
      return texture.get();   // the character or font holding it keeps it alive
   }

   void MovieDefinition::keepTexture(const std::shared_ptr<bitmap_info>& texture)
   {
      // Forget the textures whose holders are gone, so the list stays short.
      mTextures.erase(std::remove_if(mTextures.begin(), mTextures.end(),
                                     [](const std::weak_ptr<bitmap_info>& w) { return w.expired(); }),
                      mTextures.end());
      mTextures.push_back(texture);
   }

   // Looks in the dictionary of the whole file, where the last definition of an id wins, not in
   // what the frames shown so far have defined. The dictionary owns the result; an unknown id
   // gives null.
   Character* MovieDefinition::character(int id) const
   {
      auto it = mDictionary.find(id);
      return it == mDictionary.end() ? nullptr : it->second.get();
   }

   // Decodes blocks of a header and up to 4095 codes per channel. Each code moves the last sample
   // up or down by a part of the current step and then adjusts the step. Output is interleaved by
   // channel and ends at sampleCount or where the data runs out.
   std::vector<int16_t> decodeAdpcm(const uint8_t* data, size_t size, bool stereo, int sampleCount)
   {
      static const int steps[89] = {
         7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
         31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
         130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
         544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
         2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
         9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
      // Change of the step index for each code without its sign bit, one table for each code size
      // from 2 to 5 bits. Small moves shrink the step and large ones enlarge it.
      static const int index2[2] = {-1, 2};
      static const int index3[4] = {-1, -1, 2, 4};
      static const int index4[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
      static const int index5[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
      static const int* indexTables[4] = {index2, index3, index4, index5};

      Reader in(data, size);
      // Two bits hold 0 to 3, which gives codes of 2 to 5 bits and a valid index into indexTables.
      const int bits = int(in.ubits(2)) + 2;
      const int channels = stereo ? 2 : 1;
      std::vector<int16_t> out;
      // Counts the values of all channels together: 1000 stereo samples make a limit of 2000. A
      // negative count becomes 0.
      const size_t limit = size_t(std::max(0, sampleCount)) * size_t(channels);
      // The smallest code has 2 bits, so a byte yields at most 4 samples. Reserving by the data
      // keeps a huge claimed count from taking memory up front.
      out.reserve(std::min<size_t>(limit, size * 4));
      while (out.size() < limit && !in.overrun())
      {
         int sample[2] = {0, 0}, index[2] = {0, 0};
         for (int c = 0; c < channels; ++c)
         {
            sample[c] = in.sbits(16);
            index[c] = int(in.ubits(6));
            index[c] = std::min(index[c], 88);
         }
         if (in.overrun())
            break;
         // The header's sample is itself the first output of the block, which is why the code loop
         // starts at 1.
         for (int c = 0; c < channels; ++c)
            out.push_back(int16_t(sample[c]));
         // The limit is tested between rounds over the channels, not within one, so left and right
         // stay paired.
         for (int n = 1; n < 4096 && out.size() < limit; ++n)
            for (int c = 0; c < channels; ++c)
            {
               const uint32_t codeWord = in.ubits(bits);
               if (in.overrun())
                  return out;
               const uint32_t signBit = 1u << (bits - 1);
               const int step = steps[index[c]];
               // Starts with the smallest fraction of the step, then adds a halved step for each
               // magnitude bit set. With 4 bits, step 16 and code 5: 16 >> 3 is 2, bit 4 adds 16
               // and bit 1 adds 4, so the sample rises by 22. Code 13 has the sign bit too and
               // lowers it by 22.
               int diff = step >> (bits - 1);
               int s = step;
               for (uint32_t m = signBit >> 1; m; m >>= 1, s >>= 1)
                  if (codeWord & m)
                     diff += s;
               sample[c] = std::clamp(codeWord & signBit ? sample[c] - diff : sample[c] + diff, -32768, 32767);
               // The mask strips the sign, so both directions change the step alike: code 5 or 13
               // at index 8 moves to 12. The clamp keeps the index inside the 89 steps.
               index[c] = std::clamp(index[c] + indexTables[bits - 2][codeWord & (signBit - 1)], 0, 88);
               out.push_back(int16_t(sample[c]));
            }
      }
      return out;
   }
}

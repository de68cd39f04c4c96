// swfCharacter.h -- the characters a movie defines (bitmaps, sprites, sounds, fonts) and the timeline of control tags.
#pragma once

#include "swf/swfHandlers.h"
#include "swf/swfTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace swf
{
   class MovieDefinition;

   enum class CharacterKind
   {
      Shape,
      Bitmap,
      Sprite,
      Button,
      Sound,
      Font,
   };

   /// One entry of a movie's dictionary, shared by every place it is shown.
   class Character
   {
   public:
      Character(CharacterKind kind, uint16_t id) : mKind(kind), mId(id) {}
      virtual ~Character() = default;
      CharacterKind kind() const { return mKind; }
      uint16_t id() const { return mId; }

   private:
      CharacterKind mKind;
      uint16_t mId;
   };

   /// A bitmap: kept as the tag's data and decoded the first time it is drawn
   /// (movies made of JPEG frames would otherwise hold every frame decoded).
   class BitmapCharacter : public Character
   {
   public:
      enum Encoding
      {
         Jpeg,         ///< DefineBits (with the movie's JPEGTables), DefineBitsJPEG2
         JpegAlpha,    ///< DefineBitsJPEG3: JPEG colour and a zlib alpha plane
         Lossless,     ///< DefineBitsLossless
         Lossless2,    ///< DefineBitsLossless2 (with alpha)
      };
      BitmapCharacter(uint16_t id, Encoding encoding, std::vector<uint8_t> data)
         : Character(CharacterKind::Bitmap, id), mEncoding(encoding), mData(std::move(data))
      {
      }

      /// Decodes the data; false, with a message, when it cannot be read.  Done once.
      bool decode();
      const Image& image() const { return mImage; }
      /// The texture, made through the handler on first use; null when the
      /// bitmap cannot be decoded or there is no handler.  The definition keeps
      /// the texture in its bitmap list (for the host's texture restore).
      bitmap_info* texture(render_handler* handler, MovieDefinition& owner);
      /// Lets go of the texture and the decoded pixels (the character left the
      /// live dictionary); drawing it again decodes it again.
      void dropTexture()
      {
         mTexture.reset();
         mImage = Image();
         mTried = mDecoded = false;
      }
      int width() const { return mImage.width; }
      int height() const { return mImage.height; }

   private:
      Encoding mEncoding;
      std::vector<uint8_t> mData;
      bool mTried = false;
      bool mDecoded = false;
      Image mImage;
      std::shared_ptr<bitmap_info> mTexture;
   };

   /// A DefineSound: PCM ready for the sound handler (ADPCM decoded at load).
   class SoundCharacter : public Character
   {
   public:
      explicit SoundCharacter(uint16_t id) : Character(CharacterKind::Sound, id) {}
      SoundFormat format = SoundPcm16;
      int rate = 44100;
      bool stereo = false;
      int sampleCount = 0;
      std::vector<uint8_t> samples;
      int handlerIndex = -1;   ///< the sound handler's index, -1 until made
   };

   /// A font: only what the glyph cache needs (its name and glyph count) and
   /// the cached glyph textures.
   class FontCharacter : public Character
   {
   public:
      explicit FontCharacter(uint16_t id) : Character(CharacterKind::Font, id) {}
      struct Glyph
      {
         std::shared_ptr<bitmap_info> texture;
         Rect textureRect;
         float originX = 0, originY = 0;
      };
      std::string name;
      int glyphCount = 0;
      int nominalSize = 1;
      std::vector<Glyph> glyphs;   ///< filled by the glyph cache
   };

   /// One control tag of a frame, in file order.
   struct ControlTag
   {
      enum Type
      {
         Place,          ///< PlaceObject / PlaceObject2
         Remove,         ///< RemoveObject / RemoveObject2
         Define,         ///< a character enters the live dictionary
         Actions,        ///< DoAction
         Background,     ///< SetBackgroundColor
         StartSound,
      };
      Type type = Place;
      // Place
      bool move = false;              ///< PlaceObject2's move flag
      bool hasCharacter = false, hasMatrix = false, hasColorTransform = false;
      bool hasRatio = false, hasName = false, hasClipDepth = false;
      uint16_t characterId = 0;
      int depth = 0;
      Matrix matrix;
      ColorTransform colorTransform;
      uint16_t ratio = 0;
      std::string name;
      int clipDepth = 0;
      // Define (and the character of StartSound)
      std::shared_ptr<Character> character;
      // Actions
      std::shared_ptr<std::vector<uint8_t>> actions;
      // Background
      Rgba color;
      // StartSound
      bool stopSound = false;
      int loopCount = 0;
   };

   /// Frames of control tags and their labels (label keys in lower case).
   struct Timeline
   {
      std::vector<std::vector<ControlTag>> frames;
      std::map<std::string, int> labels;
      int frameCount() const { return int(frames.size()); }
   };

   class SpriteCharacter : public Character
   {
   public:
      explicit SpriteCharacter(uint16_t id) : Character(CharacterKind::Sprite, id) {}
      Timeline timeline;
   };

   /// A button: its state records and its conditional actions.
   class ButtonCharacter : public Character
   {
   public:
      explicit ButtonCharacter(uint16_t id) : Character(CharacterKind::Button, id) {}
      enum StateBits
      {
         StateUp = 1,
         StateOver = 2,
         StateDown = 4,
         StateHitTest = 8,
      };
      struct Record
      {
         int states = 0;
         uint16_t characterId = 0;
         int depth = 0;
         Matrix matrix;
         ColorTransform colorTransform;
      };
      /// Conditions of a DefineButton2 action (a DefineButton's actions run on release).
      enum Conditions
      {
         OverDownToOverUp = 0x0008,   ///< released inside
         IdleToOverUp = 0x0001,       ///< roll over
         OverUpToIdle = 0x0002,       ///< roll out
         OverUpToOverDown = 0x0004,   ///< press
      };
      struct Action
      {
         int conditions = 0;
         int keyCode = 0;   ///< the key of a key condition, 0 for none
         std::shared_ptr<std::vector<uint8_t>> code;
      };
      std::vector<Record> records;
      std::vector<Action> actions;
   };
}

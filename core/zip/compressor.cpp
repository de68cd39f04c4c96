// compressor.cpp -- the stored and deflate methods of zip entries.
#include "core/zip/compressor.h"

#include "core/filterStream.h"
#include "core/zip/zipHeaders.h"
#include "core/zip/zipSubStream.h"
#include "platform/platformString.h"

namespace Zip
{

// The head of the linked list of methods. A null pointer is set before constructors of static
// objects run, so each of them can link itself in safely.
Compressor* Compressor::sFirst = nullptr;

// Puts the new object at the front of the list. Only the name pointer is kept, so the string must
// live as long as the object; the methods below pass literals.
Compressor::Compressor(U16 method, const char* name)
   : mMethod(method), mName(name), mNext(sFirst)
{
   sFirst = this;
}

Compressor* Compressor::findCompressorByMethod(U16 method)
{
   for (Compressor* c = sFirst; c; c = c->mNext)
      if (c->mMethod == method)
         return c;
   return nullptr;
}

Compressor* Compressor::findCompressorByName(const char* name)
{
   // A null name matches nothing, so the result is then null.
   for (Compressor* c = sFirst; c; c = c->mNext)
      if (name && Platform::stricmp(c->mName, name) == 0)
         return c;
   return nullptr;
}

namespace
{
   class CompressorStored : public Compressor
   {
   public:
      CompressorStored() : Compressor(MethodStored, "Stored") {}

      Stream* createReadStream(const CentralDir&, Stream* base, U32 dataSize) override
      {
         ResizeFilterStream* window = new ResizeFilterStream;
         // An empty window cannot start at the inner stream's end; any place will do.
         const U32 start = dataSize == 0 ? 0 : base->getPosition();
         if (!window->attachStream(base) || !window->setStreamOffset(start, dataSize))
         {
            delete window;
            return nullptr;
         }
         return window;
      }

      Stream* createWriteStream(const CentralDir&, Stream* base) override
      {
         // With no layer of its own, this method has nothing to finish: bytes reach base
         // unchanged.
         return base;
      }
   };

   class CompressorDeflate : public Compressor
   {
   public:
      CompressorDeflate() : Compressor(MethodDeflated, "Deflate") {}

      Stream* createReadStream(const CentralDir& record, Stream* base, U32 dataSize) override
      {
         ZipSubRStream* stream = new ZipSubRStream;
         // The compressed size comes from the caller, not from the record, whose mCompressedSize
         // also counts the encryption header of an encrypted entry.
         stream->setSizes(dataSize, record.mUncompressedSize);
         if (!stream->attachStream(base))
         {
            delete stream;
            return nullptr;
         }
         return stream;
      }

      Stream* createWriteStream(const CentralDir&, Stream* base) override
      {
         ZipSubWStream* stream = new ZipSubWStream;
         if (!stream->attachStream(base))
         {
            delete stream;
            return nullptr;
         }
         return stream;
      }
   };

   // Constructed in this order, gDeflate becomes the head of the list. The order does not affect a
   // search, since ids and names differ.
   CompressorStored  gStored;
   CompressorDeflate gDeflate;
}

} // namespace Zip

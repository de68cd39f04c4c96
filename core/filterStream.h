// filterStream.h -- streams that read through another stream: the filter base and the window filter.
#pragma once

#include "core/stream.h"

/// A stream that forwards to an inner stream it does not own; the inner
/// stream can be attached and detached.  Whoever built a chain of filters
/// deletes its layers, from the outside in.
///
/// Reads forward to the inner stream and copy its status.  Writes are refused
/// (false) unless a subclass replaces them.  supports, getPosition,
/// setPosition and getStreamSize forward to the inner stream (false / 0
/// without one).
class FilterStream : public Stream
{
public:
   virtual bool    attachStream(Stream* inner) = 0;
   virtual void    detachStream() = 0;
   virtual Stream* getInner() = 0;

   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool supports(U32 capability) const override;
   U32  getPosition() const override;
   bool setPosition(U32 position) override;
   U32  getStreamSize() const override;

protected:
   /// getInner for the const forwarding calls.
   Stream* innerStream() const { return const_cast<FilterStream*>(this)->getInner(); }
};

/// A read-only window of an inner stream: bytes start..start + size - 1 of the
/// inner stream appear as a stream of their own, positions 0..size - 1.
/// Each read moves the inner stream to the window and back again, so the
/// inner stream may be shared.
///   attachStream: the window is the whole inner stream, status EOS
///   setStreamOffset with a non-empty window: status Ok; detachStream: Closed
///   a read past the window's end copies what is left and returns the inner
///   read's result; the next read returns false with EOS
class ResizeFilterStream : public FilterStream
{
public:
   ResizeFilterStream() = default;
   /// Attaches inner and places the window.
   ResizeFilterStream(Stream* inner, U32 start, U32 size);
   ~ResizeFilterStream() override;

   bool    attachStream(Stream* inner) override;
   void    detachStream() override;
   Stream* getInner() override { return mInner; }

   /// Places the window: false without an inner stream, when start is not
   /// inside the inner stream, or when the window would pass its end.
   bool setStreamOffset(U32 start, U32 size);

   bool read(U32 size, void* buffer) override;
   bool supports(U32 capability) const override;
   U32  getPosition() const override { return mInner ? mPosition : 0; }
   /// Inside the window (position < size): true.  Otherwise the position
   /// goes to the window's end and the result is false.
   bool setPosition(U32 position) override;
   U32  getStreamSize() const override { return mSize; }

private:
   Stream* mInner = nullptr;  ///< not owned
   U32     mStart = 0;        ///< window start in the inner stream
   U32     mSize = 0;         ///< window size
   U32     mPosition = 0;     ///< position inside the window
};

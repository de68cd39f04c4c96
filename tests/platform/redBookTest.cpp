// redBookTest.cpp -- CD audio device management over a stand-in drive: opening by name, the current device, error texts and the play-finished callback.
#include "platform/redBook.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
   // Accepts track indices 0 to 2, in step with the count of 3 that getTrackCount reports, so
   // redbookPlay(3) is the first request that fails and leaves an error text.
   class FakeDrive : public RedBookDevice
   {
   public:
      explicit FakeDrive(const char* name) { setDeviceName(name); }
      bool open() override { mAcquired = true; storeErrorText(""); return true; }
      bool close() override { mAcquired = false; storeErrorText(""); return true; }
      bool play(U32 track) override
      {
         if (track >= 3)
         {
            storeErrorText("Track index is out of range");
            return false;
         }
         return true;
      }
      bool stop() override { return true; }
      bool getTrackCount(U32* count) override { *count = 3; return true; }
      bool getVolume(F32* volume) override { *volume = mVolume; return true; }
      bool setVolume(F32 volume) override { mVolume = volume; return true; }

   private:
      F32 mVolume = 0.5f;
   };
}

TEST(RedBook, TheCurrentDeviceAndItsErrorTexts)
{
   GameFolder game;
   // The test deletes neither drive itself; destroyDevices at the end empties the list. Device
   // numbers follow the order of adding: cdrom0 is 0 and cdrom1 is 1.
   RedBookDevice::addToList(new FakeDrive("/media/cdrom0"));
   RedBookDevice::addToList(new FakeDrive("/media/cdrom1"));

   EXPECT_EQ(game.eval("return redbookGetDeviceCount() SPC redbookGetDeviceName(1);"), "2 /media/cdrom1");
   EXPECT_EQ(game.eval("return redbookOpen();"), "1");   // device 0 without a name
   EXPECT_EQ(RedBookDevice::getCurrentDevice()->getDeviceName(), std::string("/media/cdrom0"));
   // The first device is still open here. Opening another one by name makes that the current
   // device without a redbookClose in between.
   EXPECT_EQ(game.eval("return redbookOpen(\"/MEDIA/CDROM1\");"), "1");   // names ignore case
   EXPECT_FALSE(RedBookDevice::getCurrentDevice() == nullptr);
   EXPECT_EQ(RedBookDevice::getCurrentDevice()->getDeviceName(), std::string("/media/cdrom1"));
   // The error text is read last, after redbookPlay(3) has stored it. Index 2 is the last valid
   // track of three and index 3 the first refused one.
   EXPECT_EQ(game.eval("return redbookGetTrackCount() SPC redbookPlay(2) SPC redbookPlay(3) SPC redbookGetLastError();"),
             "3 1 0 Track index is out of range");
   // The drive starts at 0.5, so reading back 0.25 shows that the new volume reached it. 0.25 is
   // exact in binary floating point, so its text needs no rounding.
   EXPECT_EQ(game.eval("redbookSetVolume(0.25); return redbookGetVolume();"), "0.25");

   // The global carries the callback's argument out of the function, where the next eval can read
   // it.
   game.eval("function RedBookCallback(%what) { $finished = %what; }");
   RedBookDevice::onPlayFinished();
   EXPECT_EQ(game.eval("return $finished;"), "PlayFinished");

   // The first close leaves no current device, so the second one fails and supplies the error text
   // that the last call reads.
   EXPECT_EQ(game.eval("return redbookClose() SPC redbookClose() SPC redbookGetLastError();"),
             "1 0 No device is currently open");
   EXPECT_EQ(game.eval("return redbookOpen(\"/media/none\") SPC redbookGetLastError();"), "0 Failed to find device");

   // A text of 1024 characters is refused whole, not cut to fit, and the refusal itself becomes
   // the stored error.
   RedBookDevice::storeErrorText(std::string(1024, 'x').c_str());
   EXPECT_STREQ(RedBookDevice::errorText(), "Invalid error string passed");
   RedBookDevice::storeErrorText(nullptr);
   EXPECT_STREQ(RedBookDevice::errorText(), "Invalid error string passed");
   EXPECT_FALSE(RedBookDevice::openDevice(nullptr));
   EXPECT_STREQ(RedBookDevice::errorText(), "Invalid device passed");

   // The device list and the current device are static state that outlasts this test, so both have
   // to be emptied here.
   RedBookDevice::destroyDevices();
   EXPECT_EQ(RedBookDevice::getDeviceCount(), 0u);
   EXPECT_EQ(RedBookDevice::getCurrentDevice(), nullptr);
}

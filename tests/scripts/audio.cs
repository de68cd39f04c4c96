// Sound script functions and datablocks without sound files: the driver, enum names, channels, ranges, datablock rules.
echo("open ", OpenALInitDriver());
echo("version known ", alGetString("AL_VERSION") !$= "");
echo("gain is no context name [", alGetString("AL_GAIN"), "]");
echo("no such name [", alGetString("AL_NOTHING"), "]");

// Channels.
echo("channel 3 ", alxGetChannelVolume(3));
echo("set 3 to 2.5 ", alxSetChannelVolume(3, 2.5), " -> ", alxGetChannelVolume(3));
echo("set 3 to -1 ", alxSetChannelVolume(3, -1), " -> ", alxGetChannelVolume(3));
echo("set 32 ", alxSetChannelVolume(32, 1));
echo("set -1 ", alxSetChannelVolume(-1, 1));
echo("get 40 ", alxGetChannelVolume(40));

// The listener.
alxListenerf("AL_GAIN_LINEAR", 0.5);
echo("listener gain ", alxGetListenerf("AL_GAIN"), " linear ", alxGetListenerf("AL_GAIN_LINEAR"));
alListener3f("AL_POSITION", "1 2");
echo("listener at ", alGetListener3f("AL_POSITION"));
alListener3f("AL_POSITION", 4, 5, 6);
echo("listener at ", alGetListener3f("AL_POSITION"));
alListener3f("AL_POSITION", 4, 5);
alListener3f("AL_PITCH", "1 1 1");
echo("listener int ", alGetListeneri("AL_LOOPING"));
echo("listener pitch ", alxGetListenerf("AL_PITCH"));

// Handles that name nothing.
echo("play 0 ", alxPlay(0), " playing ", alxIsPlaying(0), " paused ", alxIsPaused(0));
echo("stream position ", alxGetStreamPosition(0), " duration ", alxGetStreamDuration(1234));
echo("seek ", alxSeekToStreamPosition(0, 1), alxSeekToStreamPosition(1234, 1));
echo("volume ", alxSetVolume(1234, 0.5), " ", alxGetVolume(1234));
echo("source ", alxGetSource3f(1234, "AL_POSITION"), "|", alxGetSourcef(1234, "AL_PITCH"), "|", alxGetSourcei(1234, "AL_LOOPING"));
alxSourcef(1234, "AL_POSITION", 1);
alxSource3f(1234, "AL_POSITION", 1, 2);
alxSourcei(1234, "AL_GAIN", 1);
echo("bad names ", alxGetSourcef(1, "AL_POSITION"), " ", alxGetSource3f(1, "AL_GAIN"), " ", alxGetSourcei(1, "AL_PITCH"));
alxStop(0);
alxPause(1234);
alxUnpause(1234);
alxPauseAll();
alxUnpauseAll();
alxStopAll();
echo("wave length of nothing ", alxGetWaveLen("nothing.wav"));

// Datablocks and their rules.
datablock AudioDescription(Flat) { volume = 2; type = 40; maxDistance = 5; referenceDistance = 10; coneInsideAngle = 400; };
echo("flat ", Flat.volume, " ", Flat.type, " ", Flat.referenceDistance, " ", Flat.maxDistance, " ", Flat.coneInsideAngle);
datablock AudioDescription(Spatial) { is3D = true; maxDistance = 5; referenceDistance = 10; coneInsideAngle = 400; coneOutsideAngle = 90; coneVector = "0 3 4"; loopCount = -7; minLoopGap = -5; maxLoopGap = -9; };
echo("spatial ", Spatial.referenceDistance, " ", Spatial.maxDistance, " ", Spatial.coneInsideAngle, " ", Spatial.coneOutsideAngle, " ", Spatial.coneVector);
echo("loops ", Spatial.loopCount, " ", Spatial.minLoopGap, " ", Spatial.maxLoopGap);
datablock AudioSampleEnvironment(Muffled) { occlusion = 0.5; };
datablock AudioProfile(Click) { filename = "click.wav"; description = Flat; environment = Muffled; };
echo("click ", Click.filename, " ", Click.description == Flat.getId(), " ", Click.environment == Muffled.getId());
datablock AudioProfile(Bad) { description = Muffled; };
echo("bad description [", Bad.description, "]");
%local = new AudioDescription(LocalDesc);
datablock AudioProfile(NotNetworkable) { description = LocalDesc; };
echo("not networkable ", isObject(NotNetworkable));
%localProfile = new AudioProfile(LocalProfile) { description = LocalDesc; };
echo("local profile ", isObject(LocalProfile));
datablock AudioEnvironment(Hall) { room = "CONCERTHALL"; };
echo("hall ", Hall.room, " ", Hall.useRoom);

// Creating and playing through names.
echo("create unknown ", alxCreateSource("NoSuchThing"));
echo("play unknown ", alxPlay("NoSuchProfile"));
echo("create missing file ", alxCreateSource(Click));
echo("create from description ", alxCreateSource(Flat, "missing.wav", 1, 2, 3));
LocalDesc.delete();
echo("profile forgets its deleted description [", LocalProfile.description, "]");
OpenALShutdownDriver();
echo("closed");

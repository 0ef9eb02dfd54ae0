// The scheduler's lifecycle, step by step, with workers that run only when a row says
// so and a tick that the row gives by hand.
//
// Each row is a script over the six tiles of a 140 x 130 image (60 / 9):
//   L2     running limit 2            t      one tick
//   q3     queue tile 3 (true)        q3=    queue tile 3, expecting false
//   h3     queue tile 3 to be written back (true)
//   f3     tile 3's worker runs       w3     WaitFor(3)       r3    Remove(3)
//   c      CancelAll                  x      Clear            d     DelayTicks
//   R      Run without waiting        W      Run, waiting
//   Fl1p   the next load fails: p plainly (no memory), c the host cancels,
//          e the host fails, r it raises; Fw1p likewise the next write-back
//   Fp3    tile 3's prepare fails (Fp3r: it raises)
//   Ft / Fe the next thread / event cannot be had
//   Ff3    tile 3's filter fails (Fx3: it raises)
//   [k=v ...] checks, each against the state now:
//     q r f  tiles queued / running / finished      s  tiles started, in order
//     w      tiles written back, in order           loads  loads asked of the provider
//     n      notifications so far                   seen   tiles finished at the last one
//     t      the timer runs (1) or not (0)          end    how the run has ended
//     log    the hooks since the last check (p prepare, x release, i idle; an
//            abandoned tick goes idle twice: once abandoning, once clearing)
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ImageFilter.h"
#include "engine/SchedulerFakes.h"

namespace {

std::string Join(const std::vector<int32_t>& values) {
  std::string text;
  for (const int32_t value : values) {
    if (!text.empty()) text += ',';
    text += std::to_string(value);
  }
  return text;
}

std::string DescribeEnd(const CFilterRunResult& result) {
  switch (result.end) {
    case EFilterRunEnd::kDone:
      return "done";
    case EFilterRunEnd::kCancelled:
      return "cancelled:" + std::to_string(result.code);
    case EFilterRunEnd::kFailed:
      return "failed:" + std::to_string(result.code);
  }
  return "?";
}

// Records which tiles are finished each time it is told.
class CRecordingHandler : public CImageFilterHandler {
 public:
  // Keeps the rig, which it reads only when told.
  explicit CRecordingHandler(CSchedulerRig& rig) : mRig(rig) {}
  void OnFilterNotify() override {
    ++mCount;
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < mRig.image->GetTileCount(); ++i) {
      if (mRig.filter.IsFinished(mRig.Tile(i))) seen.push_back(i);
    }
    mSeen = Join(seen);
  }
  int32_t GetCount() const { return mCount; }
  const std::string& GetSeen() const { return mSeen; }

 private:
  CSchedulerRig& mRig;
  int32_t mCount = 0;
  std::string mSeen;
};

struct CScriptRow {
  const char* name;
  const char* script;
};

// The rows: the edge cases of the lifecycle, the waits, and every way a run ends.
const CScriptRow kRows[] = {
    {"a limit below 1 counts as 1", "L0 q0 q1 q2 t [s=0 r=0 q=1,2]"},
    {"entries start up to the limit; a collected slot fills at the next tick",
     "L2 q0 q1 q2 q3 t [s=0,1 r=0,1 q=2,3] f1 t [r=0 f=1 n=1 seen=1 q=2,3] t [s=0,1,2 r=0,2 q=3]"},
    {"queueing a waiting tile again moves it to the front and keeps one entry",
     "L1 q0 q1 q2 q2= t [s=2 q=0,1] f2 t t [s=2,0 q=1]"},
    {"a finished tile is not queued again until it is removed",
     "L1 q0 q1 t f0 t [f=0 q=1 r=] q0= [q=1 f=0] r0 [f= q=1] q0 [q=0,1]"},
    {"a cancelled running entry is neither written nor kept, and its tile waits behind it",
     "L2 h0 h1 t [r=0,1] c [q= r=0,1 end=cancelled:-128] h0 [q=0] t [s=0,1] f0 f1 t [r= q=0 w= f= "
     "log=x0,x1] t [s=0,1,0 r=0] f0 t [w=0 r= q= t=0]"},
    {"the tick after the last collection stops the timer and empties the finished list",
     "q0 R [t=1] t [s=0] f0 t [n=1 seen=0 f= t=0 end=done log=x0,i,i]"},
    {"a waiting run with nothing queued returns at once", "W [end=done t=0 s= n=0]"},
    {"after DelayTicks five ticks pass before anything starts", "q0 d t t t t t [s=] t [s=0]"},
    {"WaitFor drops a queued entry", "L1 q0 q1 w1 [q=0] t [s=0 q=]"},
    {"WaitFor waits for a running entry and throws its result away",
     "L1 h0 q1 t w0 [r= q=1 w= f= n=0 log=p0,x0]"},
    {"WaitFor drops a finished result", "L1 q0 q1 t f0 t [f=0] w0 [f= q=1]"},
    {"a waiting run writes every tile back", "L1 h0 h1 h2 W [w=0,1,2 end=done t=0 q= r=]"},
    {"a waiting run restarts a timer that was running", "h0 R [t=1] h1 W [w=0,1 t=1] t [t=0]"},
    {"Clear collects what runs, writing it back, then drops the queue",
     "L1 h0 h1 R t [r=0 t=1] x [w=0 q= r= t=0 end=done log=x0,i]"},
    {"a failed write-back abandons the run: running entries are waited for, nothing more is "
     "written or loaded",
     "L2 h0 h1 h2 t [s=0,1 loads=2 log=p0,p1] Fw1p f0 t [r= q= w= t=0 loads=2 end=failed:-108 "
     "log=x0,x1,i,i]"},
    {"the host cancelling a write-back ends the run cancelled and nothing more is asked of it",
     "L2 h0 h1 h2 t Fw1c f0 f1 t [w= q= r= end=cancelled:-128 loads=2] h3 t [loads=2 s=0,1 q=]"},
    {"a host error at a load ends the run failed with the host's code",
     "L1 h0 h1 t f0 Fl1e t [w=0 q=1] t [end=failed:-36 q= r= loads=2 w=0]"},
    {"a plain load failure ends the run failed for lack of memory",
     "L2 h0 h1 Fl2p t [s=0 r= q= end=failed:-108 log=p0,x0,i,i]"},
    {"a load that raises ends the run failed", "h0 Fl1r t [s= q= end=failed:-108 log=i,i]"},
    {"a prepare that fails ends the run and releases nothing of its own",
     "L2 h0 h1 Fp1 t [s=0 r= end=failed:-108 log=p0,x0,i,i]"},
    {"a prepare that raises ends the run", "L2 h0 h1 Fp1r t [s=0 r= end=failed:-108 log=p0,x0,i,i]"},
    {"a refused thread releases the prepared entry and ends the run",
     "h0 Ft t [s= r= q= end=failed:-108 log=p0,x0,i,i]"},
    {"a refused event ends the run", "h0 Fe t [s= q= end=failed:-108 log=i,i]"},
    {"a worker that fails ends the run and nothing is written",
     "L2 h0 h1 Ff0 t f0 t [w= r= q= end=failed:-108]"},
    {"a worker that raises is caught and ends the run", "h0 Fx0 t f0 t [w= end=failed:-108]"},
    {"a failed preview tile ends the run too", "L2 q0 q1 Ff1 t f1 t [f= r= end=failed:-108]"},
    {"CancelAll that drops only finished results keeps the run done",
     "L1 q0 q1 t f0 t w1 [f=0 q= r=] c [end=done f=]"},
};

class SchedulerLifecycleTest : public ::testing::TestWithParam<CScriptRow> {
 protected:
  SchedulerLifecycleTest() : mHandler(mRig) {
    mRig.filter.AddHandler(&mHandler);
    mRig.filter.onFilter = [this](CImageTile& tile, const CValueDataList&) {
      if (mRaiseIn.count(tile.GetIndex()) != 0) throw std::bad_alloc();
      if (mFailIn.count(tile.GetIndex()) != 0) return false;
      InvertTile(tile);
      return true;
    };
  }
  ~SchedulerLifecycleTest() override { mRig.filter.RemoveHandler(&mHandler); }

  CImageTile* Tile(int32_t index) { return mRig.Tile(index); }

  void Step(const std::string& token);
  std::string State(const std::string& key);

  std::set<int32_t> mFailIn;
  std::set<int32_t> mRaiseIn;
  CSchedulerRig mRig;
  CRecordingHandler mHandler;
  CTestFilter& mFilter = mRig.filter;
  CManualWorkerBackend& mBackend = mRig.backend;
  CRecordingProvider& mProvider = mRig.provider;
  std::unique_ptr<CImage>& mImage = mRig.image;
};

ETestFailure ParseFailure(char code) {
  switch (code) {
    case 'c':
      return ETestFailure::kHostCancel;
    case 'e':
      return ETestFailure::kHostError;
    case 'r':
      return ETestFailure::kRaise;
    default:
      return ETestFailure::kPlain;
  }
}

void SchedulerLifecycleTest::Step(const std::string& token) {
  const char op = token[0];
  const int32_t tile = token.size() > 1 && std::isdigit(static_cast<unsigned char>(token[1])) ? token[1] - '0' : -1;
  const bool expectFalse = token.back() == '=';
  switch (op) {
    case 'L':
      mFilter.SetMaxRunning(tile);
      return;
    case 'q':
    case 'h':
      EXPECT_EQ(mFilter.Enqueue(Tile(tile), op == 'h', nullptr), !expectFalse) << token;
      return;
    case 't':
      mFilter.OnTimer();
      return;
    case 'f':
      EXPECT_TRUE(mBackend.Finish(Tile(tile))) << token;
      return;
    case 'w':
      mFilter.WaitFor(Tile(tile));
      return;
    case 'r':
      mFilter.Remove(Tile(tile));
      return;
    case 'c':
      mFilter.CancelAll();
      return;
    case 'x':
      mFilter.Clear();
      return;
    case 'd':
      mFilter.DelayTicks();
      return;
    case 'R':
      mFilter.Run(false, nullptr);
      return;
    case 'W':
      EXPECT_EQ(mFilter.Run(true, nullptr), mFilter.GetRunResult());
      return;
    case 'F':
      break;
    default:
      FAIL() << "unknown step " << token;
  }
  const char what = token[1];
  const int32_t index = token.size() > 2 ? token[2] - '0' : -1;
  switch (what) {
    case 'l':
      mProvider.FailLoad(index, ParseFailure(token[3]));
      break;
    case 'w':
      mProvider.FailWrite(index, ParseFailure(token[3]));
      break;
    case 'p':
      mFilter.failPrepareAt = index;
      mFilter.raiseInPrepare = token.size() > 3 && token[3] == 'r';
      break;
    case 't':
      mBackend.RefuseNextThread();
      break;
    case 'e':
      mBackend.RefuseNextEvent();
      break;
    case 'f':
      mFailIn.insert(index);
      break;
    case 'x':
      mRaiseIn.insert(index);
      break;
    default:
      FAIL() << "unknown failure " << token;
  }
}

std::string SchedulerLifecycleTest::State(const std::string& key) {
  const auto tiles = [this](bool (CImageFilter::*query)(const CImageTile*) const) {
    std::vector<int32_t> found;
    for (int32_t i = 0; i < mImage->GetTileCount(); ++i) {
      if ((mFilter.*query)(Tile(i))) found.push_back(i);
    }
    return Join(found);
  };
  if (key == "q") return tiles(&CImageFilter::IsQueued);
  if (key == "r") return tiles(&CImageFilter::IsRunning);
  if (key == "f") return tiles(&CImageFilter::IsFinished);
  if (key == "s") {
    std::vector<int32_t> started;
    for (const CImageTile* tile : mBackend.GetStarted()) started.push_back(tile->GetIndex());
    return Join(started);
  }
  if (key == "w") return Join(mProvider.GetWritten());
  if (key == "loads") return std::to_string(mProvider.GetLoadCalls());
  if (key == "n") return std::to_string(mHandler.GetCount());
  if (key == "seen") return mHandler.GetSeen();
  if (key == "t") return mFilter.GetId() != 0 ? "1" : "0";
  if (key == "end") return DescribeEnd(mFilter.GetRunResult());
  if (key == "log") return mFilter.GetLog();
  ADD_FAILURE() << "unknown check " << key;
  return {};
}

TEST_P(SchedulerLifecycleTest, FollowsTheScript) {
  std::istringstream script(GetParam().script);
  std::string token;
  std::string done;
  while (script >> token) {
    if (token.front() != '[') {
      Step(token);
      done += token + ' ';
      continue;
    }
    // A check: tokens up to the one that closes the bracket.
    std::string check = token.substr(1);
    while (check.back() != ']' && script >> token) check += ' ' + token;
    check.pop_back();
    std::istringstream pairs(check);
    std::string pair;
    while (pairs >> pair) {
      const size_t equals = pair.find('=');
      const std::string key = pair.substr(0, equals);
      EXPECT_EQ(State(key), pair.substr(equals + 1)) << key << " after: " << done;
    }
    mFilter.ClearLog();
    done += "[...] ";
  }
  // Whatever a row leaves behind, nothing runs when the filter is gone, and every tile
  // was written at most once.
  mFilter.Shutdown();
  EXPECT_EQ(mBackend.GetWaitingCount(), 0);
  std::map<int32_t, int32_t> writes;
  for (const int32_t tile : mProvider.GetWritten()) ++writes[tile];
  for (const auto& [tile, count] : writes) EXPECT_LE(count, 1) << "tile " << tile;
  EXPECT_EQ(mProvider.GetForeignCalls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, SchedulerLifecycleTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<CScriptRow>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c) {
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return std::to_string(info.index) + "_" + name.substr(0, 60);
                         });

}  // namespace

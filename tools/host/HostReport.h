// What the emulated host saw during a run: the result word of every call, the suites
// lent and handed back, the handles and descriptors made and disposed, the procedures
// the module called and every misbehaviour it noticed. Printed at the end of a run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gm::filterhost {

struct CSuiteCount {
  int32_t acquired = 0;
  int32_t released = 0;
  int32_t refused = 0;
  int32_t Held() const { return acquired - released; }
};

struct CSelectorCall {
  int16_t selector = 0;
  int16_t result = 0;
  std::string note;
  double seconds = 0;  // wall time of the call
};

// Where the time inside the host's own procedures went.
enum class EHostTime { kAdvanceState, kProgress, kOther };

class CHostReport {
 public:
  // Something the module did wrong, or that kept the run from being what was asked.
  void Problem(const std::string& text);
  // Plain information for the reader of the report.
  void Note(const std::string& text);
  void Count(const char* procedure, int32_t times = 1);
  void Selector(int16_t selector, int16_t result, std::string note = {}, double seconds = 0);
  void ProcedureTime(EHostTime kind, double seconds) { mProcedureSeconds[int(kind)] += seconds; }
  // Time spent on the files, outside the module's calls ("image read", "image written").
  void FileTime(const std::string& what, double seconds) { mFileSeconds.push_back({what, seconds}); }
  // The wall time of every selector call, and the part of it spent in the host's procedures.
  double SelectorSeconds() const;
  double ProcedureSeconds() const;
  CSuiteCount& Suite(const std::string& name, int32_t version);

  int32_t Calls(const std::string& procedure) const;
  const std::vector<CSelectorCall>& Selectors() const { return mSelectors; }
  const std::map<std::string, CSuiteCount>& Suites() const { return mSuites; }
  bool HasProblems() const { return !mProblems.empty(); }
  std::vector<std::string> Problems() const;
  // The first non-zero result word, or 0.
  int16_t FirstError() const;

  // The balance lines are supplied by the host, which knows its tables.
  void SetBalance(const std::string& name, int64_t made, int64_t disposed, int64_t live);

  std::string Text() const;

  static const char* SelectorName(int16_t selector);

 private:
  struct CEntry {
    std::string text;
    int32_t times = 0;
  };
  static void Add(std::vector<CEntry>& list, const std::string& text);

  std::vector<CSelectorCall> mSelectors;
  std::map<std::string, CSuiteCount> mSuites;
  std::map<std::string, int32_t> mCalls;
  std::vector<CEntry> mProblems;
  std::vector<CEntry> mNotes;
  struct CBalance {
    std::string name;
    int64_t made, disposed, live;
  };
  std::vector<CBalance> mBalances;
  double mProcedureSeconds[3] = {};
  std::vector<std::pair<std::string, double>> mFileSeconds;
};

// Seconds as the report and the summary print them.
std::string SecondsText(double seconds);

// An error code as the report prints it: the number, and its meaning when known.
std::string DescribeResult(int32_t code);

}  // namespace gm::filterhost

/*
 * Gathers what the host observes during a run and renders it as one text. Selector calls are kept
 * one by one in order, suites and procedures are counted in maps and so print sorted by name, and
 * equal problems or notes merge into one entry with a counter. Text only reads these members, so
 * balances and file times have to be supplied before it is called to appear in it.
 */
#include "tools/host/HostReport.h"

#include <cstdio>
#include <sstream>

#include "host/HostInterface.h"

namespace gm::filterhost {

using namespace gm::host;

namespace {
// A module that repeats one fault a million times must not grow the report without end.
constexpr size_t kMaxEntries = 200;
}  // namespace

// Merges by exact text, so a message that contains a changing number makes a new entry each time.
// The linear search stays cheap because the list is capped.
void CHostReport::Add(std::vector<CEntry>& list, const std::string& text) {
  for (CEntry& entry : list) {
    if (entry.text == text) {
      ++entry.times;
      return;
    }
  }
  // Once the list is full a new text is dropped silently, while repeats of the texts already
  // listed are still counted above.
  if (list.size() < kMaxEntries) list.push_back({text, 1});
}

void CHostReport::Problem(const std::string& text) { Add(mProblems, text); }
void CHostReport::Note(const std::string& text) { Add(mNotes, text); }
void CHostReport::Count(const char* procedure, int32_t times) { mCalls[procedure] += times; }

void CHostReport::Selector(int16_t selector, int16_t result, std::string note, double seconds) {
  mSelectors.push_back({selector, result, std::move(note), seconds});
}

double CHostReport::SelectorSeconds() const {
  double total = 0;
  for (const CSelectorCall& call : mSelectors) total += call.seconds;
  return total;
}

// Adds one slot for each EHostTime value; a new kind needs a larger array and another term here.
double CHostReport::ProcedureSeconds() const {
  return mProcedureSeconds[0] + mProcedureSeconds[1] + mProcedureSeconds[2];
}

// Rounds to milliseconds: 1.23456 becomes "1.235 s", and 0.0004 shows as "0.000 s".
std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.3f s", seconds);
  return text;
}

// The version is part of the key, so two versions of one suite are counted apart. The first use
// creates a zeroed entry, and the reference stays valid as others are added because std::map
// doesn't move its elements.
CSuiteCount& CHostReport::Suite(const std::string& name, int32_t version) {
  return mSuites["\"" + name + "\" " + std::to_string(version)];
}

int32_t CHostReport::Calls(const std::string& procedure) const {
  auto it = mCalls.find(procedure);
  // Uses find, not operator[], so asking about a procedure that was never called doesn't add a
  // zero line to the report.
  return it == mCalls.end() ? 0 : it->second;
}

std::vector<std::string> CHostReport::Problems() const {
  std::vector<std::string> out;
  for (const CEntry& entry : mProblems) out.push_back(entry.text);
  return out;
}

int16_t CHostReport::FirstError() const {
  for (const CSelectorCall& call : mSelectors)
    if (call.result != 0) return call.result;
  return 0;
}

// Replaces the figures of a name already present instead of adding to them, so the caller passes
// totals and may repeat the call as they change.
void CHostReport::SetBalance(const std::string& name, int64_t made, int64_t disposed,
                             int64_t live) {
  for (CBalance& b : mBalances) {
    if (b.name == name) {
      b = {name, made, disposed, live};
      return;
    }
  }
  mBalances.push_back({name, made, disposed, live});
}

const char* CHostReport::SelectorName(int16_t selector) {
  switch (selector) {
    case kSelectorAbout: return "about";
    case kSelectorParameters: return "parameters";
    case kSelectorPrepare: return "prepare";
    case kSelectorStart: return "start";
    case kSelectorContinue: return "continue";
    case kSelectorFinish: return "finish";
  }
  return "unknown";
}

std::string DescribeResult(int32_t code) {
  std::string text = std::to_string(code);
  switch (code) {
    case 0: return text + " (no error)";
    case kUserCanceledErr: return text + " (cancelled)";
    case kMemFullErr: return text + " (out of memory)";
    case kFilterBadParameters: return text + " (bad parameters, or no basic suite)";
    case kErrPlugInHostInsufficient: return text + " (the host lacks a suite the filter needs)";
    case -30101: return text + " (the filter does not support this image mode)";
    case kErrMissingParameter: return text + " (missing parameter)";
    case kErrWrongType: return text + " (wrong type)";
    case -50: return text + " (bad request)";
  }
  // Reached only by codes without a case above. A positive one gets this general wording; an
  // unlisted negative one is printed as a bare number.
  if (code > 0) return text + " (the filter reported the error itself)";
  return text;
}

std::string CHostReport::Text() const {
  std::ostringstream out;
  out << "calls:\n";
  for (const CSelectorCall& call : mSelectors) {
    out << "  " << SelectorName(call.selector) << ": result " << DescribeResult(call.result);
    if (!call.note.empty()) out << "; " << call.note;
    out << "\n";
  }
  out << "suites:\n";
  for (const auto& [name, count] : mSuites) {
    out << "  " << name << ": acquired " << count.acquired << ", released " << count.released
        << ", refused " << count.refused << (count.Held() == 0 ? "" : ", STILL HELD") << "\n";
  }
  out << "balance:\n";
  for (const CBalance& b : mBalances) {
    out << "  " << b.name << ": made " << b.made << ", disposed " << b.disposed << ", live "
        << b.live << (b.live == 0 ? "" : ", LEAKED") << "\n";
  }
  out << "procedures:\n";
  for (const auto& [name, times] : mCalls) out << "  " << name << ": " << times << "\n";
  if (!mNotes.empty()) {
    out << "notes:\n";
    for (const CEntry& entry : mNotes) {
      out << "  " << entry.text;
      if (entry.times > 1) out << " (" << entry.times << " times)";
      out << "\n";
    }
  }
  out << "times:\n  selector calls: " << SecondsText(SelectorSeconds()) << " (";
  // Sums seconds and counts calls for each selector. The map orders them by selector number, so
  // this line can differ from the call order shown under "calls".
  std::map<int16_t, std::pair<double, int32_t>> bySelector;
  for (const CSelectorCall& call : mSelectors) {
    bySelector[call.selector].first += call.seconds;
    ++bySelector[call.selector].second;
  }
  const char* separator = "";
  for (const auto& [selector, total] : bySelector) {
    out << separator << SelectorName(selector) << " " << SecondsText(total.first);
    if (total.second > 1) out << " in " << total.second << " calls";
    separator = ", ";
  }
  // The module's own share is a difference: 2 s in selector calls with 0.5 s in host procedures
  // leaves 1.5 s. That holds only if the procedure times were taken inside the timed selector
  // calls.
  out << ")\n  host procedures: " << SecondsText(ProcedureSeconds()) << " (advanceState "
      << SecondsText(mProcedureSeconds[int(EHostTime::kAdvanceState)]) << ", progressProc "
      << SecondsText(mProcedureSeconds[int(EHostTime::kProgress)]) << ", suites and other procedures "
      << SecondsText(mProcedureSeconds[int(EHostTime::kOther)]) << ")\n  the module alone: "
      << SecondsText(SelectorSeconds() - ProcedureSeconds()) << "\n";
  // File times lie outside the selector calls and are part of none of the sums above.
  for (const auto& [what, seconds] : mFileSeconds) out << "  " << what << ": " << SecondsText(seconds) << "\n";
  // This heading is printed even when the list is empty, with "none", whereas an empty notes
  // section is left out.
  out << "problems:";
  if (mProblems.empty()) out << " none";
  out << "\n";
  for (const CEntry& entry : mProblems) {
    out << "  " << entry.text;
    if (entry.times > 1) out << " (" << entry.times << " times)";
    out << "\n";
  }
  return out.str();
}

}  // namespace gm::filterhost

#include "platform/prefs/pref_store.hpp"

#include <algorithm>
#include <cstdint>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/prefs/pref_file.hpp"
#include "platform/prefs/pref_writer.hpp"

namespace engine {

namespace {

using prefs::Value;
static_assert(std::is_same_v<Value, PrefValue>, "the store hands its values out as they are");

struct Entry {
  Value value;
  bool dirty = false;               // changed since the last commit
  mutable std::uint8_t warned = 0;  // one bit for each kind this entry was wrongly read as
};

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using Table = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

}  // namespace

// The game thread's side of the store. The writer thread never sees any of it: commit() copies the
// changed entries into a batch and hands that over.
struct PrefStore::State {
  std::filesystem::path file;
  std::string where;  // "preference store FILE", the start of every message
  std::unique_ptr<PrefWriter> writer;

  Table values;
  std::vector<Table::value_type*> dirty;  // entries with dirty set, each once
  bool clearOnCommit = false;
  bool closed = false;
  Result<void> closedWith;         // how the last write went, answered to every later close()
  std::vector<SetAside> setAside;  // since the owner last asked
  std::vector<News> news;          // the same

  // A file that could only be read: nothing is written, and what changed is counted for the end.
  std::optional<std::string> readOnlyBecause;
  std::size_t unsaved = 0;

  // Keys whose stored value the game could not read (skipped at open, or held as another kind
  // than asked for): before the first write over one, the writer keeps a copy of the file.
  mutable std::set<std::string, std::less<>> unreadable;
  bool copyAsked = false;
  bool copyNext = false;  // the next batch asks the writer for the copy

  Error error(std::string_view what) const { return fail(where + ": " + std::string(what)); }

  void set(std::string_view key, Value value) {
    overwriting(key);
    auto it = values.find(key);
    if (it == values.end()) {
      it = values.emplace(std::string(key), Entry{std::move(value)}).first;
    } else if (prefs::sameValue(it->second.value, value)) {
      return;
    } else {
      if (it->second.value.index() != value.index()) it->second.warned = 0;
      it->second.value = std::move(value);
    }
    if (!it->second.dirty) {
      it->second.dirty = true;
      dirty.push_back(&*it);
    }
  }

  // A write over a value the game could not read asks, the first time, for the file to be kept.
  void overwriting(std::string_view key) {
    if (copyAsked || unreadable.empty()) return;
    if (!key.empty() && unreadable.find(key) == unreadable.end()) return;
    copyAsked = copyNext = true;
  }

  // The value under the key when it is of the kind asked for. A value of another kind says that
  // something else wrote the key (an older game, a damaged file): the game plays on with its
  // fallback, and the log says so once, not at every frame's read.
  template <typename T>
  const T* find(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    if (const T* value = std::get_if<T>(&it->second.value)) return value;
    constexpr std::size_t asked = std::is_same_v<T, int>     ? prefs::kIntKind
                                  : std::is_same_v<T, float> ? prefs::kFloatKind
                                                             : prefs::kStringKind;
    unreadable.emplace(it->first);
    if (!(it->second.warned & (1u << asked))) {
      it->second.warned |= 1u << asked;
      Log::line(where + ": \"" + it->first + "\" holds " + prefs::kindName(it->second.value.index()) + ", not " +
                prefs::kindName(asked) + "; the game reads it as its fallback");
    }
    return nullptr;
  }

  prefs::Batch takeChanges() {
    prefs::Batch batch;
    batch.clearFirst = clearOnCommit;
    batch.keepCopyFirst = std::exchange(copyNext, false);
    batch.values.reserve(dirty.size());
    for (Table::value_type* entry : dirty) {
      batch.values.emplace_back(entry->first, entry->second.value);
      entry->second.dirty = false;
    }
    dirty.clear();
    clearOnCommit = false;
    return batch;
  }

  void log(PrefWriter::Report& report) {
    for (const std::string& line : report.warnings) Log::line(line);
    for (std::filesystem::path& file : report.setAside) setAside.push_back({std::move(file), false});
    if (report.keptCopy) news.push_back(News::UnreadableValueKept);
  }
};

Result<std::unique_ptr<PrefStore>> PrefStore::open(const std::filesystem::path& file) {
  auto state = std::make_unique<State>();
  state->file = file;
  state->where = "preference store " + file.string();

  // The logs lying beside the file now are its own; any that looking at it makes are the game's.
  const std::vector<std::string> ownLogs = prefs::logsBeside(file);
  bool damaged = false;
  auto opened = prefs::openFile(file, damaged);
  if (!opened && damaged) {
    std::string problem = state->where + ": " + opened.error();
    auto moved = prefs::setAside(file, ownLogs);
    if (!moved) return fail(problem + "; " + moved.error());
    Log::line(problem + "; it was moved aside as " + moved->string() + " and the game starts with fresh preferences");
    state->setAside.push_back({*moved, true});
    opened = prefs::openFile(file, damaged);
    if (!opened) return fail(problem + "; it was moved aside as " + moved->string() + ", but " + opened.error());
  }
  if (!opened) {
    // A good file that only cannot be written here is read from a copy: the player keeps what it
    // holds for this session, and is told that nothing is saved.
    std::error_code ec;
    std::vector<std::string> skipped;
    auto entries = std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > 0
                       ? prefs::readThroughCopy(file, skipped)
                       : Result<std::vector<std::pair<std::string, Value>>>(fail(opened.error()));
    if (!entries) return state->error(opened.error());
    for (const std::string& line : skipped) Log::line(state->where + ": " + line);
    for (const auto& [key, value] : *entries) state->values.emplace(key, Entry{value});
    state->readOnlyBecause = opened.error();
    state->news.push_back(News::CannotSaveHere);
    Log::line(state->where + ": " + opened.error() +
              "; the game plays with what it holds, but cannot save progress here");
    return std::unique_ptr<PrefStore>(new PrefStore(std::move(state)));
  }

  for (const std::string& line : opened->warnings) Log::line(state->where + ": " + line);
  for (const std::string& line : opened->skipped) Log::line(state->where + ": " + line);
  state->unreadable.insert(opened->unreadableKeys.begin(), opened->unreadableKeys.end());
  for (const auto& [key, value] : opened->entries) state->values.emplace(key, Entry{value});
  auto writer = PrefWriter::start(file, state->where, std::move(opened).value());
  if (!writer) return state->error(writer.error());
  state->writer = std::move(writer).value();
  return std::unique_ptr<PrefStore>(new PrefStore(std::move(state)));
}

PrefStore::PrefStore(std::unique_ptr<State> state) : state_(std::move(state)) {}

PrefStore::~PrefStore() {
  if (state_ && !state_->closed) {
    if (auto r = close(); !r) Log::line(r.error());
  }
}

std::vector<PrefStore::SetAside> PrefStore::takeSetAside() {
  return std::exchange(state_->setAside, {});
}

std::vector<PrefStore::News> PrefStore::takeNews() {
  return std::exchange(state_->news, {});
}

const std::optional<std::string>& PrefStore::readOnlyBecause() const {
  return state_->readOnlyBecause;
}

const std::filesystem::path& PrefStore::file() const {
  return state_->file;
}

int PrefStore::getInt(std::string_view key, int fallback) const {
  const int* value = state_->find<int>(key);
  return value ? *value : fallback;
}

float PrefStore::getFloat(std::string_view key, float fallback) const {
  const float* value = state_->find<float>(key);
  return value ? *value : fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
  const std::string* value = state_->find<std::string>(key);
  return value ? *value : std::string(fallback);
}

void PrefStore::setInt(std::string_view key, int value) {
  state_->set(key, Value(value));
}
void PrefStore::setFloat(std::string_view key, float value) {
  state_->set(key, Value(value));
}
void PrefStore::setString(std::string_view key, std::string_view value) {
  state_->set(key, Value(std::string(value)));
}

std::vector<std::pair<std::string, PrefValue>> PrefStore::entries() const {
  std::vector<std::pair<std::string, PrefValue>> out;
  out.reserve(state_->values.size());
  for (const auto& [key, entry] : state_->values) out.emplace_back(key, entry.value);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

void PrefStore::set(std::string_view key, const PrefValue& value) {
  state_->set(key, value);
}

void PrefStore::deleteAll() {
  state_->overwriting("");
  state_->values.clear();
  state_->dirty.clear();
  state_->clearOnCommit = true;
}

Result<void> PrefStore::commit() {
  State& s = *state_;
  if (s.closed) return s.error("is closed; the change was not written");
  std::optional<prefs::Batch> batch;
  if (!s.dirty.empty() || s.clearOnCommit) batch = s.takeChanges();
  if (!s.writer) {
    if (batch) s.unsaved += batch->values.size() + (batch->clearFirst ? 1 : 0);
    return {};
  }
  PrefWriter::Report report = s.writer->exchange(std::move(batch));
  s.log(report);
  if (report.failure) return fail(*report.failure);
  return {};
}

Result<void> PrefStore::flush() {
  if (state_->closed) return state_->error("is closed; the change was not written");
  (void)commit();  // a failure it reports is an earlier try's; the one waited for is what counts
  if (!state_->writer) return state_->error("cannot be written here: " + *state_->readOnlyBecause);
  PrefWriter::Report report;
  Result<void> written = state_->writer->flush(report);
  state_->log(report);
  return written;
}

Result<void> PrefStore::close() {
  State& s = *state_;
  if (s.closed) return s.closedWith;
  // An earlier write's failure is of no interest once the last write, which holds every change
  // since, has gone through.
  (void)commit();
  if (!s.writer) {
    s.closed = true;
    if (s.unsaved > 0)
      s.closedWith = s.error(std::to_string(s.unsaved) + (s.unsaved == 1 ? " change" : " changes") +
                             " of this session could not be saved: " + *s.readOnlyBecause);
    return s.closedWith;
  }
  PrefWriter::Report last;
  Result<void> stopped = s.writer->stop(last);
  s.log(last);
  s.closed = true;
  if (!stopped) s.closedWith = fail(stopped.error() + " (what the game held since is lost)");
  return s.closedWith;
}

}  // namespace engine

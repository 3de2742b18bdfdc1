/*
 * Writes and reads values as packed little-endian fields, strings, byte arrays and lists being
 * preceded by a 32-bit length or count, on a device or straight in the bytes of a QBuffer. Between
 * DiffererPosition and AppliquerPosition, the buffer's address, size and position are kept in
 * members from the first access on, and Rendre gives the position back to the device. Code here
 * must therefore move through PositionFlux and PlacerFlux, and take the bytes' address again
 * whenever the buffer may have moved. Announced lengths are checked against the bytes left before
 * memory is reserved. Write and Read choose the form from a type description and leave other kinds
 * to the base class.
 */
#include "serialisation/formatters/formateur_binaire.h"

#include "serialisation/formatters/textes_formateurs.h"

#include <QStringConverter>
#include <QtEndian>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(STableauSansInfosType,
                   "Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution");

constexpr int64_t kTailleTamponCopie = 1 << 20;
// Lengths and counts go out as signed 32-bit numbers; the size of an embedded stream is unsigned,
// hence the larger limit below.
constexpr int64_t kLongueurMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kTailleFluxMax = std::numeric_limits<uint32_t>::max();

QString NomType(const TInfosType* infos) {
  return QString::fromUtf8(infos->nom.data(), static_cast<qsizetype>(infos->nom.size()));
}

// The description of a dynamic array's elements; raises when there is none.
const TInfosType* ElementTableau(const TInfosType* infos) {
  // Both descriptions are needed: element for the form of each item, tableau for the functions
  // that measure, resize and reach the array.
  if (!infos->element || !infos->tableau) throw Exception(STableauSansInfosType, {NomType(infos)});
  return infos->element;
}

// The eight UTF-16 units at p are all ASCII.
bool HuitAscii(const char16_t* p) {
  // Any unit of 0x80 or more keeps a bit under this mask: 0x00E9 gives 0x0080. The mask is the
  // same for each unit, so byte order does not matter.
  constexpr uint64_t kHorsAscii = 0xFF80FF80FF80FF80ULL;
  uint64_t debut = 0;
  uint64_t suite = 0;
  // Copied rather than cast, since p need not be aligned on eight bytes. The caller ensures that
  // eight units are readable.
  std::memcpy(&debut, p, 8);
  std::memcpy(&suite, p + 4, 8);
  return ((debut | suite) & kHorsAscii) == 0;
}

#if defined(__SSE2__)
// The sixteen UTF-16 units at p, when all are ASCII: their bytes in o, true.
bool CopierSeizeAscii(const char16_t* p, uint8_t* o) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  const __m128i horsAscii = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
  // Each unit without high bits compares equal to zero and fills two bits of the mask, so 0xFFFF
  // means that all eight lanes passed.
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(horsAscii, _mm_setzero_si128())) != 0xFFFF) return false;
  // Packing saturates to a byte, which leaves values under 0x80 unchanged.
  if (o) _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(a, b));
  return true;
}
#endif

// The bytes of the text in UTF-8 as TBinaryFormatter::EncoderUtf8 writes
// it: a valid surrogate pair 4, a lone surrogate 1 (its "?").
int64_t LongueurUtf8(QStringView texte) {
  const char16_t* p = texte.utf16();
  const char16_t* const fin = p + texte.size();
  int64_t longueur = 0;
  while (p != fin) {
#if defined(__SSE2__)
    if (fin - p >= 16 && CopierSeizeAscii(p, nullptr)) {
      longueur += 16;
      p += 16;
      continue;
    }
#endif
    // Eight characters at a time while all are ASCII.
    if (fin - p >= 8 && HuitAscii(p)) {
      longueur += 8;
      p += 8;
      continue;
    }
    // A block with a non-ASCII unit advances by one character, then the block tests are tried
    // again from there.
    const char16_t u = *p++;
    if (u < 0x80)
      longueur += 1;
    else if (u < 0x800)
      longueur += 2;
    else if (u < 0xD800 || u > 0xDFFF)
      longueur += 3;
    else if (u < 0xDC00 && p != fin && *p >= 0xDC00 && *p <= 0xDFFF) {
      // Both halves are consumed: D83D DE00 counts 4 once, not twice.
      longueur += 4;
      ++p;
    } else
      longueur += 1;
  }
  return longueur;
}

}  // namespace

// Remembers where a test-and-rewind read starts; goes back there unless Garder is called.
class TBinaryFormatter::TMarque {
 public:
  explicit TMarque(TBinaryFormatter* formateur) : formateur_(formateur), flux_(formateur->Flux()) {
    // A sequential device cannot seek, so its own transaction does the rewinding. If the caller
    // already has one open, none is started here and the destructor leaves the caller's alone.
    if (flux_->isSequential()) {
      transaction_ = !flux_->isTransactionStarted();
      if (transaction_) flux_->startTransaction();
    } else {
      // Asked of the formatter, since the device's own position lags while it is deferred.
      position_ = formateur_->PositionFlux();
    }
  }
  // Runs on early returns and exceptions alike, so a failed test needs no rewinding of its own.
  ~TMarque() {
    if (garder_) {
      if (transaction_) flux_->commitTransaction();
    } else if (transaction_) {
      flux_->rollbackTransaction();
    } else if (position_ >= 0) {
      formateur_->PlacerFlux(position_);
    }
  }
  TMarque(const TMarque&) = delete;
  TMarque& operator=(const TMarque&) = delete;
  void Garder() { garder_ = true; }

 private:
  TBinaryFormatter* formateur_;
  QIODevice* flux_;
  int64_t position_ = -1;
  bool transaction_ = false;
  bool garder_ = false;
};

TBinaryFormatter::TBinaryFormatter(QIODevice* flux, bool possedeFlux)
    : TBinaryFormatter(QStringConverter::Utf8, flux, possedeFlux) {}

// memoire_ is null for a device other than a QBuffer, which turns off the direct paths below.
TBinaryFormatter::TBinaryFormatter(QStringConverter::Encoding encodage, QIODevice* flux, bool possedeFlux)
    : TCustomFormateur(encodage, flux, possedeFlux), memoire_(qobject_cast<QBuffer*>(Flux())) {}

// A deferral still open must not leave the buffer at an old position; this is done before the base
// destructor deals with the stream.
TBinaryFormatter::~TBinaryFormatter() { Rendre(); }

// A formatter without the binary interface gives null, and the object then does nothing.
TPositionDifferee::TPositionDifferee(IFormatter* formateur) : formateur_(Interroger<IBinaryFormatter>(formateur)) {
  if (formateur_) formateur_->DiffererPosition();
}

TPositionDifferee::~TPositionDifferee() {
  if (formateur_) formateur_->AppliquerPosition();
}

bool TBinaryFormatter::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IBinaryFormatter>(this, iid, objet) || TCustomFormateur::GetInterface(iid, objet);
}

// --- The stream ---

QIODevice::OpenMode TBinaryFormatter::ModeMemoire() {
  // While the state is kept, the mode is not asked again, so the buffer must not be closed,
  // reopened or altered behind the formatter's back.
  if (memoireConnue_) return mode_;
  const QIODevice::OpenMode mode = memoire_->openMode();
  // The state is taken at the first access after DiffererPosition, not by that call, and only from
  // a buffer that is open and not in text mode.
  if (differee_ > 0 && (mode & QIODevice::ReadWrite) && !(mode & QIODevice::Text)) {
    mode_ = mode;
    position_ = memoire_->pos();
    memoireConnue_ = true;
    // Lets LireFixe read without coming back through this method.
    lectureEnPlace_ = (mode & QIODevice::ReadOnly) != 0;
    RetenirOctets(memoire_->data());
  }
  return mode;
}

// Keeps a bare address, not a share of the array: it must be called again after whatever may
// resize or detach the buffer.
void TBinaryFormatter::RetenirOctets(const QByteArray& octets) {
  octetsMemoire_ = octets.constData();
  tailleMemoire_ = octets.size();
}

QByteArrayView TBinaryFormatter::OctetsMemoire(QBuffer* memoire) const {
  return memoireConnue_ ? QByteArrayView(octetsMemoire_, tailleMemoire_) : QByteArrayView(memoire->data());
}

// Takes address, size and position again for bytes that may have moved. Without kept state there
// is nothing to refresh and a seek is enough.
void TBinaryFormatter::RelireMemoire(int64_t position) {
  if (!memoireConnue_) {
    Flux()->seek(position);
    return;
  }
  RetenirOctets(memoire_->data());
  position_ = position;
}

QBuffer* TBinaryFormatter::MemoireEnLecture() {
  if (!memoire_) return nullptr;
  const QIODevice::OpenMode mode = ModeMemoire();
  // Text mode is excluded because the device may translate line ends there, which a direct copy
  // would skip. Null sends the caller to the device's own read.
  return (mode & QIODevice::ReadOnly) && !(mode & QIODevice::Text) ? memoire_ : nullptr;
}

QBuffer* TBinaryFormatter::MemoireEnEcriture() {
  if (!memoire_) return nullptr;
  const QIODevice::OpenMode mode = ModeMemoire();
  return (mode & QIODevice::WriteOnly) && !(mode & QIODevice::Text) ? memoire_ : nullptr;
}

// While state is kept only the member moves; the device learns of it in Rendre.
void TBinaryFormatter::PlacerFlux(int64_t position) {
  if (memoireConnue_)
    position_ = position;
  else
    Flux()->seek(position);
}

// Leaves the deferral count alone: if it is still positive, the next access takes the state again.
// Does nothing when no state is kept, so it may be called freely.
void TBinaryFormatter::Rendre() {
  if (!memoireConnue_) return;
  memoireConnue_ = false;
  lectureEnPlace_ = false;
  memoire_->seek(position_);
}

QIODevice* TBinaryFormatter::GetFlux() {
  // Whoever receives the device may move or write it, so it must be at the true position and the
  // kept address must be dropped.
  Rendre();
  return TCustomFormateur::GetFlux();
}

// Deferrals nest: after two calls, the first AppliquerPosition brings the count to 1 and the
// second, at 0, gives the position back.
void TBinaryFormatter::DiffererPosition() { ++differee_; }

void TBinaryFormatter::AppliquerPosition() {
  // A call without its counterpart is ignored, so the count never falls below zero.
  if (differee_ > 0 && --differee_ == 0) Rendre();
}

// Returns where the caller may write nombre bytes. The address holds only until the buffer next
// changes, and the position is left for the caller to move.
char* TBinaryFormatter::ZoneEnPlace(QBuffer* memoire, int64_t position, int64_t nombre) {
  // As QBuffer writes: at the position, the buffer lengthened when it is short.
  QByteArray& tampon = memoire->buffer();
  // Written as a subtraction because position + nombre could itself overflow.
  if (nombre > std::numeric_limits<qsizetype>::max() - position) ErreurEcriture();
  if (position + nombre > tampon.size()) tampon.resize(static_cast<qsizetype>(position + nombre));
  // data() may detach the bytes, and the resize may have moved them, so the kept address is
  // renewed after both.
  char* octets = tampon.data();
  if (memoireConnue_) RetenirOctets(tampon);
  return octets + position;
}

void TBinaryFormatter::Ecrire(const void* octets, int64_t nombre) {
  // Also spares memcpy a null address when there is nothing to write.
  if (nombre <= 0) return;
  if (QBuffer* memoire = MemoireEnEcriture()) {
    const int64_t position = PositionFlux();
    std::memcpy(ZoneEnPlace(memoire, position, nombre), octets, static_cast<size_t>(nombre));
    PlacerFlux(position + nombre);
    return;
  }
  if (Flux()->write(static_cast<const char*>(octets), nombre) != nombre) ErreurEcriture();
}

void TBinaryFormatter::EcrireAvecLongueur(const char* octets, int64_t nombre) {
  if (nombre > kLongueurMax) throw Exception(SElementsTropGrands, {2});
  if (QBuffer* memoire = MemoireEnEcriture()) {
    const int64_t position = PositionFlux();
    // Length and content are reserved together, so the buffer grows at most once and its position
    // moves once.
    char* zone = ZoneEnPlace(memoire, position, 4 + nombre);
    qToLittleEndian(static_cast<int32_t>(nombre), zone);
    if (nombre > 0) std::memcpy(zone + 4, octets, static_cast<size_t>(nombre));
    PlacerFlux(position + 4 + nombre);
    return;
  }
  EcrireFixe(static_cast<int32_t>(nombre));
  Ecrire(octets, nombre);
}

// Returns the number of bytes read, 0 at the end or on a device error, and never raises for a
// short read itself. The test-and-rewind methods rely on this.
int64_t TBinaryFormatter::LireAuPlus(void* octets, int64_t nombre) {
  if (nombre <= 0) return 0;
  if (QBuffer* memoire = MemoireEnLecture()) {
    const QByteArrayView tampon = OctetsMemoire(memoire);
    const int64_t position = PositionFlux();
    // A position past the end gives a negative difference, brought to 0. With 10 bytes, position 8
    // and 4 wanted, 2 are read.
    const int64_t lus = std::clamp<int64_t>(tampon.size() - position, 0, nombre);
    if (lus > 0) {
      std::memcpy(octets, tampon.constData() + position, static_cast<size_t>(lus));
      PlacerFlux(position + lus);
    }
    return lus;
  }
  const int64_t lus = Flux()->read(static_cast<char*>(octets), nombre);
  return lus < 0 ? 0 : lus;
}

// On a short read, the bytes obtained have been copied and the position has passed them before the
// error is raised.
void TBinaryFormatter::Lire(void* octets, int64_t nombre) {
  if (LireAuPlus(octets, nombre) != std::max<int64_t>(nombre, 0)) ErreurLecture();
}

void TBinaryFormatter::LireBloc(char* elements, int64_t nombre, int32_t largeur) {
  const int64_t octets = nombre * largeur;
  const int64_t lus = LireAuPlus(elements, octets);
  if (lus == octets) return;
  // Keeps whole elements and zeroes the rest before raising. With 3 elements of 4 bytes and 10
  // bytes read, the first 8 stay and the last 4 become zero, so no element is half read.
  const int64_t entiers = lus / largeur * largeur;
  std::memset(elements + entiers, 0, static_cast<size_t>(octets - entiers));
  ErreurLecture();
}

// -1 means that the remainder cannot be known. Otherwise the size comes from the device and the
// position from the formatter, which is ahead of the device while deferred.
int64_t TBinaryFormatter::OctetsRestants() const {
  if (Flux()->isSequential()) return -1;
  return std::max<int64_t>(Flux()->size() - PositionFlux(), 0);
}

void TBinaryFormatter::VerifierLongueurLue(int64_t octets) const {
  const int64_t restants = OctetsRestants();
  // Without a known remainder, the limit set for sequential streams takes its place.
  if (octets > (restants < 0 ? longueurMaxSequentiel_ : restants)) ErreurLecture();
}

// Called before the memory is reserved. A count of 1000 strings needs at least 4000 bytes left,
// each string having its 4-byte length.
void TBinaryFormatter::VerifierNombreLu(int64_t nombre, const TInfosType* element) {
  TCustomFormateur::VerifierNombreLu(nombre, element);
  // Every element takes at least one byte as far as this check goes, so
  // that elements written as nothing cannot make a count without bytes.
  VerifierLongueurLue(nombre * std::max<int64_t>(TailleMinimaleFil(element, 0), 1));
}

// A lower bound for one element, 0 when none is given here. It must not exceed what a valid
// element takes, or good streams would be refused.
int64_t TBinaryFormatter::TailleMinimaleFil(const TInfosType* infos, uint8_t options) {
  switch (infos->genre) {
    case TypeGenre::Entier:
    case TypeGenre::CaractereLarge: return TailleOrdinal(infos->ordinal);
    case TypeGenre::Enumeration: return 4;
    // By name, only the first four bytes are counted on; otherwise the set has its fixed size.
    case TypeGenre::Ensemble: return (options & OptionParNom) ? 4 : TailleEnsemble(infos, false);
    case TypeGenre::Flottant:
      return infos->flottant == TypeFlottant::Single ? 4 : infos->flottant == TypeFlottant::Double ? 8 : 0;
    case TypeGenre::Int64: return 8;
    case TypeGenre::Chaine:
    case TypeGenre::ReferenceClasse:
    case TypeGenre::TableauDynamique: return 4;
    default: return 0;
  }
}

// Not zero when an element has the same bytes in memory and in the stream, so that it, or a whole
// array, can be copied as a block. This needs a little-endian machine and a memory size equal to
// the size in the stream. Enumerations are left out: they take four bytes in the stream and are
// range-checked on reading.
int32_t TBinaryFormatter::LargeurFixe(const TInfosType* infos) {
  if constexpr (std::endian::native != std::endian::little) return 0;
  switch (infos->genre) {
    case TypeGenre::Entier: return infos->taille == TailleOrdinal(infos->ordinal) ? infos->taille : 0;
    case TypeGenre::Flottant:
      return (infos->flottant == TypeFlottant::Single && infos->taille == 4) ||
                     (infos->flottant == TypeFlottant::Double && infos->taille == 8)
                 ? infos->taille
                 : 0;
    case TypeGenre::Int64: return infos->taille == 8 ? 8 : 0;
    default: return 0;
  }
}

// --- Primitives ---

template <class T>
void TBinaryFormatter::EcrireFixe(T valeur) {
  const T v = qToLittleEndian(valeur);
  Ecrire(&v, sizeof v);
}

template <class T>
T TBinaryFormatter::LireFixe() {
  T v;
  // Straight from the bytes kept while deferred.
  if (lectureEnPlace_ && tailleMemoire_ - position_ >= static_cast<int64_t>(sizeof v)) {
    std::memcpy(&v, octetsMemoire_ + position_, sizeof v);
    position_ += static_cast<int64_t>(sizeof v);
  } else {
    Lire(&v, sizeof v);
  }
  return qFromLittleEndian(v);
}

void TBinaryFormatter::EcrireBooleen(bool valeur) { EcrireFixe<uint8_t>(valeur ? 1 : 0); }
// Any byte other than 0 reads as true, though only 0 and 1 are written.
bool TBinaryFormatter::LireBooleen() { return LireFixe<uint8_t>() != 0; }

void TBinaryFormatter::EcrireShortInt(int8_t valeur) { EcrireFixe(valeur); }
int8_t TBinaryFormatter::LireShortInt() { return LireFixe<int8_t>(); }

void TBinaryFormatter::EcrireByte(uint8_t valeur) { EcrireFixe(valeur); }
uint8_t TBinaryFormatter::LireByte() { return LireFixe<uint8_t>(); }

void TBinaryFormatter::EcrireSmallInt(int16_t valeur) { EcrireFixe(valeur); }
int16_t TBinaryFormatter::LireSmallInt() { return LireFixe<int16_t>(); }

void TBinaryFormatter::EcrireWord(uint16_t valeur) { EcrireFixe(valeur); }
uint16_t TBinaryFormatter::LireWord() { return LireFixe<uint16_t>(); }

void TBinaryFormatter::EcrireInteger(int32_t valeur) { EcrireFixe(valeur); }
int32_t TBinaryFormatter::LireInteger() { return LireFixe<int32_t>(); }

void TBinaryFormatter::EcrireCardinal(uint32_t valeur) { EcrireFixe(valeur); }
uint32_t TBinaryFormatter::LireCardinal() { return LireFixe<uint32_t>(); }

void TBinaryFormatter::EcrireInt64(int64_t valeur) { EcrireFixe(valeur); }
int64_t TBinaryFormatter::LireInt64() { return LireFixe<int64_t>(); }

void TBinaryFormatter::EcrireUInt64(uint64_t valeur) { EcrireFixe(valeur); }
uint64_t TBinaryFormatter::LireUInt64() { return LireFixe<uint64_t>(); }

// The bits travel as an integer, so byte order is handled as for the others and NaN or negative
// zero keep their exact form.
void TBinaryFormatter::EcrireSingle(float valeur) { EcrireFixe(std::bit_cast<uint32_t>(valeur)); }
float TBinaryFormatter::LireSingle() { return std::bit_cast<float>(LireFixe<uint32_t>()); }

void TBinaryFormatter::EcrireDouble(double valeur) { EcrireFixe(std::bit_cast<uint64_t>(valeur)); }
double TBinaryFormatter::LireDouble() { return std::bit_cast<double>(LireFixe<uint64_t>()); }

void TBinaryFormatter::EcrireDateHeure(double valeur) { EcrireFixe(std::bit_cast<uint64_t>(valeur)); }
double TBinaryFormatter::LireDateHeure() { return std::bit_cast<double>(LireFixe<uint64_t>()); }

// One UTF-16 unit in two bytes, whatever the encoding chosen for strings.
void TBinaryFormatter::EcrireCaractere(QChar valeur) { EcrireFixe<uint16_t>(valeur.unicode()); }
QChar TBinaryFormatter::LireCaractere() { return QChar(LireFixe<uint16_t>()); }

// The output must have room for LongueurUtf8(texte) bytes; nothing is checked here. Returns the
// number written.
int64_t TBinaryFormatter::EncoderUtf8(QStringView texte, char* sortie) {
  auto* o = reinterpret_cast<uint8_t*>(sortie);
  const char16_t* p = texte.utf16();
  const char16_t* const fin = p + texte.size();
  // One character, or a surrogate pair.
  const auto encoder = [&] {
    const char32_t u = *p++;
    if (u < 0x80) {
      *o++ = static_cast<uint8_t>(u);
    } else if (u < 0x800) {
      *o++ = static_cast<uint8_t>(0xC0 | (u >> 6));
      *o++ = static_cast<uint8_t>(0x80 | (u & 0x3F));
    } else if (u < 0xD800 || u > 0xDFFF) {
      *o++ = static_cast<uint8_t>(0xE0 | (u >> 12));
      *o++ = static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F));
      *o++ = static_cast<uint8_t>(0x80 | (u & 0x3F));
    } else if (u < 0xDC00 && p != fin && *p >= 0xDC00 && *p <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written F0 9F 98 80.
      const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (*p++ - 0xDC00);
      *o++ = static_cast<uint8_t>(0xF0 | (c >> 18));
      *o++ = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
      *o++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    } else {
      // A surrogate without its other half, as QString::toUtf8 writes it.
      *o++ = '?';
    }
  };
  // Sixteen, then eight characters at a time: copied as bytes when all are
  // ASCII, else encoded one by one.
  while (fin - p >= 8) {
#if defined(__SSE2__)
    if (fin - p >= 16 && CopierSeizeAscii(p, o)) {
      o += 16;
      p += 16;
      continue;
    }
#endif
    if (HuitAscii(p)) {
      for (int i = 0; i < 8; ++i) o[i] = static_cast<uint8_t>(p[i]);
      o += 8;
      p += 8;
      continue;
    }
    // A pair astride the end of the block leaves p one past it, which is why the loop tests for
    // less than and not for inequality.
    const char16_t* const bloc = p + 8;
    while (p < bloc) encoder();
  }
  while (p != fin) encoder();
  return o - reinterpret_cast<uint8_t*>(sortie);
}

QByteArray TBinaryFormatter::EnOctets(const QString& texte) const {
  if (Encodage() == QStringConverter::Utf8) return texte.toUtf8();
  // Stateless, so each string is encoded by itself with nothing carried over from another.
  QStringEncoder encodeur(Encodage(), QStringConverter::Flag::Stateless);
  return encodeur.encode(texte);
}

void TBinaryFormatter::EcrireChaine(const QString& valeur) {
  // UTF-8 into a memory stream is encoded in place, as QString::toUtf8
  // encodes, into a zone of its exact length, measured first.
  QBuffer* memoire = Encodage() == QStringConverter::Utf8 ? MemoireEnEcriture() : nullptr;
  const int64_t longueur = memoire ? LongueurUtf8(valeur) : 0;
  // A text too long for the length field goes the general way, where EcrireAvecLongueur raises
  // before writing.
  if (memoire && longueur <= kLongueurMax) {
    const int64_t position = PositionFlux();
    char* zone = ZoneEnPlace(memoire, position, 4 + longueur);
    qToLittleEndian(static_cast<int32_t>(longueur), zone);
    EncoderUtf8(valeur, zone + 4);
    PlacerFlux(position + 4 + longueur);
    return;
  }
  const QByteArray octets = EnOctets(valeur);
  EcrireAvecLongueur(octets.constData(), octets.size());
}

QString TBinaryFormatter::LireChaine() {
  // A field wholly present in a memory stream is decoded where it lies;
  // anything else takes the general way, with its checks and errors.
  if (QBuffer* memoire = MemoireEnLecture()) {
    const QByteArrayView tampon = OctetsMemoire(memoire);
    const int64_t position = PositionFlux();
    const int64_t restants = tampon.size() - position;
    if (restants >= 4) {
      const auto longueur = qFromLittleEndian<int32_t>(tampon.constData() + position);
      // Compared with restants - 4 so that no sum can overflow. A length that does not fit leaves
      // the position untouched, and LireOctets then starts again from the length.
      if (longueur >= 0 && longueur <= restants - 4) {
        QString texte = Decoder(QByteArrayView(tampon.constData() + position + 4, longueur));
        PlacerFlux(position + 4 + longueur);
        return texte;
      }
    }
  }
  return Decoder(LireOctets());
}

// Malformed bytes become replacement characters and raise nothing.
QString TBinaryFormatter::Decoder(QByteArrayView octets) const {
  if (Encodage() == QStringConverter::Utf8) return QString::fromUtf8(octets);
  QStringDecoder decodeur(Encodage(), QStringConverter::Flag::Stateless);
  return decodeur.decode(octets);
}

// The first three parts are little-endian numbers and the last eight bytes keep their order:
// 00112233-4455-6677-8899-AABBCCDDEEFF starts 33 22 11 00 55 44 77 66 88 99.
void TBinaryFormatter::EcrireGUID(const TGUID& valeur) {
  uint8_t octets[16];
  qToLittleEndian(valeur.D1, octets);
  qToLittleEndian(valeur.D2, octets + 4);
  qToLittleEndian(valeur.D3, octets + 6);
  std::memcpy(octets + 8, valeur.D4.data(), 8);
  Ecrire(octets, sizeof octets);
}

TGUID TBinaryFormatter::LireGUID() {
  uint8_t octets[16];
  Lire(octets, sizeof octets);
  TGUID g;
  g.D1 = qFromLittleEndian<uint32_t>(octets);
  g.D2 = qFromLittleEndian<uint16_t>(octets + 4);
  g.D3 = qFromLittleEndian<uint16_t>(octets + 6);
  std::memcpy(g.D4.data(), octets + 8, 8);
  return g;
}

void TBinaryFormatter::EcrireOctets(const QByteArray& valeur) { EcrireAvecLongueur(valeur.constData(), valeur.size()); }

QByteArray TBinaryFormatter::LireOctets() {
  const int32_t longueur = LireFixe<int32_t>();
  VerifierNombreLu(longueur, InfosTypeDe<uint8_t>());
  // Left uninitialised because Lire either fills it all or raises, and then the array is not
  // returned.
  QByteArray octets(longueur, Qt::Uninitialized);
  Lire(octets.data(), longueur);
  return octets;
}

// --- Arrays of integers ---

template <class T>
void TBinaryFormatter::EcrireTableau32(const QList<T>& valeurs) {
  static_assert(sizeof(T) == 4);
  EcrireFixe(static_cast<int32_t>(valeurs.size()));
  // On a little-endian machine the list already has the stream's bytes and goes out in one copy;
  // elsewhere each value is converted.
  if constexpr (std::endian::native == std::endian::little) {
    Ecrire(valeurs.constData(), valeurs.size() * 4);
  } else {
    for (const T v : valeurs) EcrireFixe(v);
  }
}

template <class T>
QList<T> TBinaryFormatter::LireTableau32() {
  const int32_t nombre = LireFixe<int32_t>();
  VerifierNombreLu(nombre, InfosTypeDe<T>());
  QList<T> valeurs(nombre);
  if constexpr (std::endian::native == std::endian::little) {
    // An empty list is skipped, having no storage to fill.
    if (nombre > 0) LireBloc(reinterpret_cast<char*>(valeurs.data()), nombre, 4);
  } else {
    for (T& v : valeurs) v = LireFixe<T>();
  }
  return valeurs;
}

void TBinaryFormatter::EcrireTableauEntiers(const QList<int32_t>& valeurs) { EcrireTableau32(valeurs); }
QList<int32_t> TBinaryFormatter::LireTableauEntiers() { return LireTableau32<int32_t>(); }
void TBinaryFormatter::EcrireTableauCardinaux(const QList<uint32_t>& valeurs) { EcrireTableau32(valeurs); }
QList<uint32_t> TBinaryFormatter::LireTableauCardinaux() { return LireTableau32<uint32_t>(); }

void TBinaryFormatter::EcrireBrut(const void* tampon, int64_t nombreOctets) { Ecrire(tampon, nombreOctets); }
void TBinaryFormatter::LireBrut(void* tampon, int64_t nombreOctets) { Lire(tampon, nombreOctets); }

// Elements leave no trace in the binary form, neither name nor end mark, so a reader must ask for
// the fields in the order they were written.
void TBinaryFormatter::OuvrirElementEcriture(const QString& /*nom*/) {}
void TBinaryFormatter::OuvrirElementLecture(const QString& /*nom*/) {}
void TBinaryFormatter::FermerElementEcriture() {}
void TBinaryFormatter::FermerElementLecture() {}

// --- Streams ---

void TBinaryFormatter::EcrireFlux(QIODevice* source) {
  const int64_t taille = source->size();
  if (taille > kTailleFluxMax) throw Exception(SElementsTropGrands, {4});
  EcrireCardinal(static_cast<uint32_t>(taille));
  // The whole source is copied, wherever it was positioned; the copy leaves it at its end.
  source->seek(0);
  std::vector<char> tampon(static_cast<size_t>(std::min(taille, kTailleTamponCopie)));
  for (int64_t reste = taille; reste > 0;) {
    const int64_t bloc = std::min(reste, kTailleTamponCopie);
    const int64_t lus = source->read(tampon.data(), bloc);
    // A source that yields less than its size raises, the length and the earlier blocks being
    // already written.
    if (lus <= 0) ErreurEcriture();
    Ecrire(tampon.data(), lus);
    reste -= lus;
  }
}

void TBinaryFormatter::LireFlux(QIODevice* destination) {
  const int64_t taille = LireCardinal();
  // The destination is left untouched, not emptied.
  if (taille == 0) return;
  // A random-access stream must hold the bytes announced; a sequential one is
  // copied as it comes, the buffer never larger than 1 MiB.
  if (OctetsRestants() >= 0) VerifierLongueurLue(taille);
  std::vector<char> tampon(static_cast<size_t>(std::min(taille, kTailleTamponCopie)));
  for (int64_t reste = taille; reste > 0;) {
    const int64_t lus = LireAuPlus(tampon.data(), std::min(reste, kTailleTamponCopie));
    // A failed write to the destination raises the same read error as a source that ends early.
    // Blocks already copied stay in the destination.
    if (lus <= 0 || destination->write(tampon.data(), lus) != lus) ErreurLecture();
    reste -= lus;
  }
}

// Moves past the field only when length and content both match, so that a caller can try one value
// after another at the same place.
bool TBinaryFormatter::TesterOctets(const QByteArray& octets) {
  if (QBuffer* memoire = MemoireEnLecture()) {
    // Compared where they lie.
    const QByteArrayView tampon = OctetsMemoire(memoire);
    const int64_t position = PositionFlux();
    const int64_t nombre = octets.size();
    if (tampon.size() - position < 4 + nombre ||
        qFromLittleEndian<uint32_t>(tampon.constData() + position) != static_cast<uint64_t>(nombre) ||
        (nombre > 0 && std::memcmp(tampon.constData() + position + 4, octets.constData(), static_cast<size_t>(nombre))))
      return false;
    // Reached on a full match only; the refusal above has not moved anything.
    PlacerFlux(position + 4 + nombre);
    return true;
  }
  TMarque marque(this);
  uint32_t longueur;
  if (LireAuPlus(&longueur, 4) != 4 || static_cast<int64_t>(qFromLittleEndian(longueur)) != octets.size()) return false;
  if (!octets.isEmpty()) {
    QByteArray lus(octets.size(), Qt::Uninitialized);
    // The length has been consumed by now, and the bytes perhaps too: returning false lets the
    // mark go back before both.
    if (LireAuPlus(lus.data(), lus.size()) != lus.size() || lus != octets) return false;
  }
  marque.Garder();
  return true;
}

// Compares encoded bytes, so the field is never decoded; the text must have been written with the
// same encoding.
bool TBinaryFormatter::TesterChaine(const QString& texte) { return TesterOctets(EnOctets(texte)); }

bool TBinaryFormatter::TesterEntier(int32_t valeur) {
  TMarque marque(this);
  uint32_t lu;
  if (LireAuPlus(&lu, 4) != 4 || static_cast<int32_t>(qFromLittleEndian(lu)) != valeur) return false;
  marque.Garder();
  return true;
}

// --- By type description ---

void TBinaryFormatter::Write(const void* valeur, uint8_t options, const TInfosType* infos) {
  // Tested first, so that integers and plain floating values skip the choice by kind.
  if (const int32_t largeur = LargeurFixe(infos)) {
    Ecrire(valeur, largeur);
    return;
  }
  switch (infos->genre) {
    case TypeGenre::Enumeration:
      // Names are left to the base class, here and for sets.
      if (options & OptionParNom) break;
      // Four bytes whatever the size of the enumeration in memory.
      EcrireFixe(static_cast<int32_t>(OrdinalAEcrire(valeur, infos)));
      return;
    case TypeGenre::Ensemble:
      if (options & OptionParNom) break;
      Ecrire(valeur, TailleEnsemble(infos, false));
      return;
    case TypeGenre::TableauDynamique: {
      const TInfosType* element = ElementTableau(infos);
      const int64_t longueur = infos->tableau->longueur(valeur);
      if (longueur > kLongueurMax) throw Exception(SElementsTropGrands, {2});
      EcrireFixe(static_cast<int32_t>(longueur));
      if (longueur == 0) return;
      const auto* elements = static_cast<const char*>(infos->tableau->elementsConst(valeur));
      if (const int32_t largeur = LargeurFixe(element)) {
        // Elements with the same form in memory and in the stream go out as one block: 1000 Int64
        // make a single write of 8000 bytes.
        Ecrire(elements, longueur * largeur);
        return;
      }
      // The qualified name avoids a virtual call for each element. The step is the size in memory,
      // which may differ from the size written.
      for (int64_t i = 0; i < longueur; ++i) TBinaryFormatter::Write(elements + i * element->taille, options, element);
      return;
    }
    default: break;
  }
  TCustomFormateur::Write(valeur, options, infos);
}

void TBinaryFormatter::Read(void* destination, uint8_t options, const TInfosType* infos) {
  if (const int32_t largeur = LargeurFixe(infos)) {
    Lire(destination, largeur);
    return;
  }
  switch (infos->genre) {
    case TypeGenre::Enumeration: {
      if (options & OptionParNom) break;
      int64_t ordinal = LireFixe<int32_t>();
      if (ordinal < infos->plusBasse || ordinal > infos->plusHaute) {
        // The four bytes are consumed in both cases. For an enumeration from 0 to 4, a stored 9
        // raises, or becomes 0 under the tolerant option.
        if (!(options & OptionTolerante)) throw ERangeError(SFluxErreurLecture);
        ordinal = infos->plusBasse;
      }
      EcrireOrdinal(destination, infos->ordinal, ordinal);
      return;
    }
    case TypeGenre::Ensemble: {
      if (options & OptionParNom) break;
      const int32_t taille = TailleEnsemble(infos, false);
      auto* octets = static_cast<uint8_t*>(destination);
      Lire(octets, taille);
      // The set may take more bytes in memory than in the stream; those beyond are zeroed so that
      // no old bits remain.
      std::memset(octets + taille, 0, static_cast<size_t>(TailleEnsemble(infos, true) - taille));
      // Bits below the lowest member or above the highest.
      const int64_t debut = infos->element->plusBasse / 8 * 8;
      // Bit p stands for member debut + p, debut being the lowest member rounded down to a
      // multiple of 8. For members 3 to 10 held in two bytes, bits 0 to 2 and 11 to 15 must be
      // clear.
      for (int64_t p = 0; p < int64_t{taille} * 8; ++p) {
        const int64_t membre = debut + p;
        if (membre >= infos->element->plusBasse && membre <= infos->element->plusHaute) continue;
        if (!((octets[p / 8] >> (p % 8)) & 1u)) continue;
        if (!(options & OptionTolerante)) throw ERangeError(SFluxErreurLecture);
        // The tolerant option drops the stray member and keeps the others.
        octets[p / 8] &= static_cast<uint8_t>(~(1u << (p % 8)));
      }
      return;
    }
    case TypeGenre::TableauDynamique: {
      const TInfosType* element = ElementTableau(infos);
      const int32_t longueur = LireFixe<int32_t>();
      // The base check is called by name because this class's own would measure elements without
      // the options, and a set by name has another minimum size than a plain one.
      TCustomFormateur::VerifierNombreLu(longueur, element);
      VerifierLongueurLue(int64_t{longueur} * std::max<int64_t>(TailleMinimaleFil(element, options), 1));
      // Comes after the checks, so that a false count cannot reserve memory. A count of zero still
      // passes here, which empties the array.
      infos->tableau->redimensionner(destination, longueur);
      if (longueur == 0) return;
      // Asked for after the resize, which may move the elements.
      auto* elements = static_cast<char*>(infos->tableau->elements(destination));
      if (const int32_t largeur = LargeurFixe(element)) {
        LireBloc(elements, longueur, largeur);
        return;
      }
      // If an element raises, the array keeps its new length, with the elements before it already
      // read.
      for (int64_t i = 0; i < longueur; ++i) TBinaryFormatter::Read(elements + i * element->taille, options, element);
      return;
    }
    default: break;
  }
  TCustomFormateur::Read(destination, options, infos);
}

}  // namespace orvane

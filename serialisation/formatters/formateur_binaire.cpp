#include "serialisation/formatters/formateur_binaire.h"

#include "serialisation/formatters/textes_formateurs.h"

#include <QStringConverter>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SElementsTropGrands, "Les éléments de plus de %d Go ne sont pas gérés.");
OV_TEXTE_RESSOURCE(STableauSansInfosType,
                   "Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution");

constexpr int64_t kTailleTamponCopie = 1 << 20;
constexpr int64_t kLongueurMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kTailleFluxMax = std::numeric_limits<uint32_t>::max();

QString NomType(const TInfosType* infos) {
  return QString::fromUtf8(infos->nom.data(), static_cast<qsizetype>(infos->nom.size()));
}

// The description of a dynamic array's elements; raises when there is none.
const TInfosType* ElementTableau(const TInfosType* infos) {
  if (!infos->element || !infos->tableau) throw Exception(STableauSansInfosType, {NomType(infos)});
  return infos->element;
}

}  // namespace

// Remembers where a test-and-rewind read starts; goes back there unless Garder is called.
class TBinaryFormatter::TMarque {
 public:
  explicit TMarque(QIODevice* flux) : flux_(flux) {
    if (flux_->isSequential()) {
      transaction_ = !flux_->isTransactionStarted();
      if (transaction_) flux_->startTransaction();
    } else {
      position_ = flux_->pos();
    }
  }
  ~TMarque() {
    if (garder_) {
      if (transaction_) flux_->commitTransaction();
    } else if (transaction_) {
      flux_->rollbackTransaction();
    } else if (position_ >= 0) {
      flux_->seek(position_);
    }
  }
  TMarque(const TMarque&) = delete;
  TMarque& operator=(const TMarque&) = delete;
  void Garder() { garder_ = true; }

 private:
  QIODevice* flux_;
  int64_t position_ = -1;
  bool transaction_ = false;
  bool garder_ = false;
};

TBinaryFormatter::TBinaryFormatter(QIODevice* flux, bool possedeFlux)
    : TBinaryFormatter(QStringConverter::Utf8, flux, possedeFlux) {}

TBinaryFormatter::TBinaryFormatter(QStringConverter::Encoding encodage, QIODevice* flux, bool possedeFlux)
    : TCustomFormateur(encodage, flux, possedeFlux) {}

bool TBinaryFormatter::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IBinaryFormatter>(this, iid, objet) || TCustomFormateur::GetInterface(iid, objet);
}

// --- The stream ---

void TBinaryFormatter::Ecrire(const void* octets, int64_t nombre) {
  if (nombre <= 0) return;
  if (Flux()->write(static_cast<const char*>(octets), nombre) != nombre) ErreurEcriture();
}

int64_t TBinaryFormatter::LireAuPlus(void* octets, int64_t nombre) {
  if (nombre <= 0) return 0;
  const int64_t lus = Flux()->read(static_cast<char*>(octets), nombre);
  return lus < 0 ? 0 : lus;
}

void TBinaryFormatter::Lire(void* octets, int64_t nombre) {
  if (LireAuPlus(octets, nombre) != std::max<int64_t>(nombre, 0)) ErreurLecture();
}

int64_t TBinaryFormatter::OctetsRestants() const {
  if (Flux()->isSequential()) return -1;
  return std::max<int64_t>(Flux()->size() - Flux()->pos(), 0);
}

void TBinaryFormatter::VerifierLongueurLue(int64_t octets) const {
  const int64_t restants = OctetsRestants();
  if (octets > (restants < 0 ? longueurMaxSequentiel_ : restants)) ErreurLecture();
}

void TBinaryFormatter::VerifierNombreLu(int64_t nombre, const TInfosType* element) {
  TCustomFormateur::VerifierNombreLu(nombre, element);
  // Every element takes at least one byte as far as this check goes, so
  // that elements written as nothing cannot make a count without bytes.
  VerifierLongueurLue(nombre * std::max<int64_t>(TailleMinimaleFil(element, 0), 1));
}

int64_t TBinaryFormatter::TailleMinimaleFil(const TInfosType* infos, uint8_t options) {
  switch (infos->genre) {
    case TypeGenre::Entier:
    case TypeGenre::CaractereLarge:
      return TailleOrdinal(infos->ordinal);
    case TypeGenre::Enumeration:
      return 4;
    case TypeGenre::Ensemble:
      return (options & OptionParNom) ? 4 : TailleEnsemble(infos, false);
    case TypeGenre::Flottant:
      return infos->flottant == TypeFlottant::Single ? 4 : infos->flottant == TypeFlottant::Double ? 8 : 0;
    case TypeGenre::Int64:
      return 8;
    case TypeGenre::Chaine:
    case TypeGenre::ReferenceClasse:
    case TypeGenre::TableauDynamique:
      return 4;
    default:
      return 0;
  }
}

// --- Primitives ---

namespace {

template <class T>
T PetitBoutiste(T valeur) {
  return qToLittleEndian(valeur);
}

}  // namespace

void TBinaryFormatter::EcrireBooleen(bool valeur) { EcrireByte(valeur ? 1 : 0); }
bool TBinaryFormatter::LireBooleen() { return LireByte() != 0; }

void TBinaryFormatter::EcrireShortInt(int8_t valeur) { Ecrire(&valeur, 1); }
int8_t TBinaryFormatter::LireShortInt() {
  int8_t v;
  Lire(&v, 1);
  return v;
}

void TBinaryFormatter::EcrireByte(uint8_t valeur) { Ecrire(&valeur, 1); }
uint8_t TBinaryFormatter::LireByte() {
  uint8_t v;
  Lire(&v, 1);
  return v;
}

void TBinaryFormatter::EcrireSmallInt(int16_t valeur) { EcrireWord(static_cast<uint16_t>(valeur)); }
int16_t TBinaryFormatter::LireSmallInt() { return static_cast<int16_t>(LireWord()); }

void TBinaryFormatter::EcrireWord(uint16_t valeur) {
  const uint16_t v = PetitBoutiste(valeur);
  Ecrire(&v, 2);
}
uint16_t TBinaryFormatter::LireWord() {
  uint16_t v;
  Lire(&v, 2);
  return qFromLittleEndian(v);
}

void TBinaryFormatter::EcrireInteger(int32_t valeur) { EcrireCardinal(static_cast<uint32_t>(valeur)); }
int32_t TBinaryFormatter::LireInteger() { return static_cast<int32_t>(LireCardinal()); }

void TBinaryFormatter::EcrireCardinal(uint32_t valeur) {
  const uint32_t v = PetitBoutiste(valeur);
  Ecrire(&v, 4);
}
uint32_t TBinaryFormatter::LireCardinal() {
  uint32_t v;
  Lire(&v, 4);
  return qFromLittleEndian(v);
}

void TBinaryFormatter::EcrireInt64(int64_t valeur) { EcrireUInt64(static_cast<uint64_t>(valeur)); }
int64_t TBinaryFormatter::LireInt64() { return static_cast<int64_t>(LireUInt64()); }

void TBinaryFormatter::EcrireUInt64(uint64_t valeur) {
  const uint64_t v = PetitBoutiste(valeur);
  Ecrire(&v, 8);
}
uint64_t TBinaryFormatter::LireUInt64() {
  uint64_t v;
  Lire(&v, 8);
  return qFromLittleEndian(v);
}

void TBinaryFormatter::EcrireSingle(float valeur) {
  uint32_t bits;
  std::memcpy(&bits, &valeur, 4);
  EcrireCardinal(bits);
}
float TBinaryFormatter::LireSingle() {
  const uint32_t bits = LireCardinal();
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

void TBinaryFormatter::EcrireDouble(double valeur) {
  uint64_t bits;
  std::memcpy(&bits, &valeur, 8);
  EcrireUInt64(bits);
}
double TBinaryFormatter::LireDouble() {
  const uint64_t bits = LireUInt64();
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

void TBinaryFormatter::EcrireDateHeure(double valeur) { EcrireDouble(valeur); }
double TBinaryFormatter::LireDateHeure() { return LireDouble(); }

void TBinaryFormatter::EcrireCaractere(QChar valeur) { EcrireWord(valeur.unicode()); }
QChar TBinaryFormatter::LireCaractere() { return QChar(LireWord()); }

QByteArray TBinaryFormatter::EnOctets(const QString& texte) const {
  if (Encodage() == QStringConverter::Utf8) return texte.toUtf8();
  QStringEncoder encodeur(Encodage(), QStringConverter::Flag::Stateless);
  return encodeur.encode(texte);
}

void TBinaryFormatter::EcrireChaine(const QString& valeur) { EcrireOctets(EnOctets(valeur)); }

QString TBinaryFormatter::LireChaine() {
  const QByteArray octets = LireOctets();
  if (Encodage() == QStringConverter::Utf8) return QString::fromUtf8(octets);
  QStringDecoder decodeur(Encodage(), QStringConverter::Flag::Stateless);
  return decodeur.decode(octets);
}

void TBinaryFormatter::EcrireGUID(const TGUID& valeur) {
  EcrireCardinal(valeur.D1);
  EcrireWord(valeur.D2);
  EcrireWord(valeur.D3);
  Ecrire(valeur.D4.data(), 8);
}

TGUID TBinaryFormatter::LireGUID() {
  TGUID g;
  g.D1 = LireCardinal();
  g.D2 = LireWord();
  g.D3 = LireWord();
  Lire(g.D4.data(), 8);
  return g;
}

void TBinaryFormatter::EcrireOctets(const QByteArray& valeur) {
  if (valeur.size() > kLongueurMax) throw Exception(SElementsTropGrands, {2});
  EcrireInteger(static_cast<int32_t>(valeur.size()));
  Ecrire(valeur.constData(), valeur.size());
}

QByteArray TBinaryFormatter::LireOctets() {
  const int32_t longueur = LireInteger();
  VerifierNombreLu(longueur, InfosTypeDe<uint8_t>());
  QByteArray octets(longueur, Qt::Uninitialized);
  Lire(octets.data(), longueur);
  return octets;
}

void TBinaryFormatter::EcrireBrut(const void* tampon, int64_t nombreOctets) { Ecrire(tampon, nombreOctets); }
void TBinaryFormatter::LireBrut(void* tampon, int64_t nombreOctets) { Lire(tampon, nombreOctets); }

void TBinaryFormatter::OuvrirElementEcriture(const QString& /*nom*/) {}
void TBinaryFormatter::OuvrirElementLecture(const QString& /*nom*/) {}
void TBinaryFormatter::FermerElementEcriture() {}
void TBinaryFormatter::FermerElementLecture() {}

// --- Streams ---

void TBinaryFormatter::EcrireFlux(QIODevice* source) {
  const int64_t taille = source->size();
  if (taille > kTailleFluxMax) throw Exception(SElementsTropGrands, {4});
  EcrireCardinal(static_cast<uint32_t>(taille));
  source->seek(0);
  std::vector<char> tampon(static_cast<size_t>(std::min(taille, kTailleTamponCopie)));
  for (int64_t reste = taille; reste > 0;) {
    const int64_t bloc = std::min(reste, kTailleTamponCopie);
    const int64_t lus = source->read(tampon.data(), bloc);
    if (lus <= 0) ErreurEcriture();
    Ecrire(tampon.data(), lus);
    reste -= lus;
  }
}

void TBinaryFormatter::LireFlux(QIODevice* destination) {
  const int64_t taille = LireCardinal();
  if (taille == 0) return;
  // A random-access stream must hold the bytes announced; a sequential one is
  // copied as it comes, the buffer never larger than 1 MiB.
  if (OctetsRestants() >= 0) VerifierLongueurLue(taille);
  std::vector<char> tampon(static_cast<size_t>(std::min(taille, kTailleTamponCopie)));
  for (int64_t reste = taille; reste > 0;) {
    const int64_t lus = LireAuPlus(tampon.data(), std::min(reste, kTailleTamponCopie));
    if (lus <= 0 || destination->write(tampon.data(), lus) != lus) ErreurLecture();
    reste -= lus;
  }
}

bool TBinaryFormatter::TesterOctets(const QByteArray& octets) {
  TMarque marque(Flux());
  uint32_t longueur;
  if (LireAuPlus(&longueur, 4) != 4 || static_cast<int64_t>(qFromLittleEndian(longueur)) != octets.size())
    return false;
  if (!octets.isEmpty()) {
    QByteArray lus(octets.size(), Qt::Uninitialized);
    if (LireAuPlus(lus.data(), lus.size()) != lus.size() || lus != octets) return false;
  }
  marque.Garder();
  return true;
}

bool TBinaryFormatter::TesterChaine(const QString& texte) { return TesterOctets(EnOctets(texte)); }

bool TBinaryFormatter::TesterEntier(int32_t valeur) {
  TMarque marque(Flux());
  uint32_t lu;
  if (LireAuPlus(&lu, 4) != 4 || static_cast<int32_t>(qFromLittleEndian(lu)) != valeur) return false;
  marque.Garder();
  return true;
}

// --- By type description ---

void TBinaryFormatter::Write(const void* valeur, uint8_t options, const TInfosType* infos) {
  switch (infos->genre) {
    case TypeGenre::Enumeration:
      if (options & OptionParNom) break;
      EcrireEntier(static_cast<int32_t>(OrdinalAEcrire(valeur, infos)));
      return;
    case TypeGenre::Ensemble:
      if (options & OptionParNom) break;
      EcrireBrut(valeur, TailleEnsemble(infos, false));
      return;
    case TypeGenre::TableauDynamique: {
      const TInfosType* element = ElementTableau(infos);
      const int64_t longueur = infos->tableau->longueur(valeur);
      if (longueur > kLongueurMax) throw Exception(SElementsTropGrands, {2});
      EcrireEntier(static_cast<int32_t>(longueur));
      const auto* elements = static_cast<const char*>(longueur > 0 ? infos->tableau->elementsConst(valeur) : nullptr);
      for (int64_t i = 0; i < longueur; ++i) Write(elements + i * element->taille, options, element);
      return;
    }
    default:
      break;
  }
  TCustomFormateur::Write(valeur, options, infos);
}

void TBinaryFormatter::Read(void* destination, uint8_t options, const TInfosType* infos) {
  switch (infos->genre) {
    case TypeGenre::Enumeration: {
      if (options & OptionParNom) break;
      int64_t ordinal = LireEntier();
      if (ordinal < infos->plusBasse || ordinal > infos->plusHaute) {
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
      LireBrut(octets, taille);
      std::memset(octets + taille, 0, static_cast<size_t>(TailleEnsemble(infos, true) - taille));
      // Bits below the lowest member or above the highest.
      const int64_t debut = infos->element->plusBasse / 8 * 8;
      for (int64_t p = 0; p < int64_t{taille} * 8; ++p) {
        const int64_t membre = debut + p;
        if (membre >= infos->element->plusBasse && membre <= infos->element->plusHaute) continue;
        if (!((octets[p / 8] >> (p % 8)) & 1u)) continue;
        if (!(options & OptionTolerante)) throw ERangeError(SFluxErreurLecture);
        octets[p / 8] &= static_cast<uint8_t>(~(1u << (p % 8)));
      }
      return;
    }
    case TypeGenre::TableauDynamique: {
      const TInfosType* element = ElementTableau(infos);
      const int32_t longueur = LireEntier();
      TCustomFormateur::VerifierNombreLu(longueur, element);
      VerifierLongueurLue(int64_t{longueur} * std::max<int64_t>(TailleMinimaleFil(element, options), 1));
      infos->tableau->redimensionner(destination, longueur);
      auto* elements = static_cast<char*>(longueur > 0 ? infos->tableau->elements(destination) : nullptr);
      for (int64_t i = 0; i < longueur; ++i) Read(elements + i * element->taille, options, element);
      return;
    }
    default:
      break;
  }
  TCustomFormateur::Read(destination, options, infos);
}

}  // namespace orvane

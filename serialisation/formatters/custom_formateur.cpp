/*
 * Turns values described by type information, class references and whole objects into calls to the
 * formatter's typed primitives, and rebuilds them from the same calls in the same order. Write and
 * Read choose the primitive from the kind of the type, so a change to one needs its mirror in the
 * other. An object travels as an element holding its meta-information name, then the content that
 * the given format writes; on reading, the name comes first because it decides which factory
 * builds the instance to fill. Lookups by name run inside the catalogue's critical section, which
 * is left before an object's content is handled. LireObjet and LireInstance share one depth
 * counter, so that nesting is bounded whichever of them is called.
 */
#include "serialisation/formatters/custom_formateur.h"

#include "foundation/containers/textes_conteneurs.h"
#include "serialisation/formatters/textes_formateurs.h"
#include "serialisation/metadata/instanciateur.h"
#include "serialisation/metadata/liste_meta_info.h"

#include <QBuffer>

#include <cstring>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SWriteTypeNonGere, "%s.Write () ne sait pas écrire une donnée de type %s");
OV_TEXTE_RESSOURCE(SReadTypeNonGere, "%s.Read () ne sait pas lire une donnée de type %s");
OV_TEXTE_RESSOURCE(SMetaInfosManquantes, "Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.");
OV_TEXTE_RESSOURCE(SPasDInstanciateur, "Pas d'instanciateur pour les méta-informations de nom %s");
OV_TEXTE_RESSOURCE(SObjetsInterfacablesSeulement, "On ne sait desérialiser que des objets interfaçables");
OV_TEXTE_RESSOURCE(SPasUneClasse, "Le type %s n'est pas une classe");
OV_TEXTE_RESSOURCE(SSansMetaInfoClasse, "L'interface ne supporte pas IAvecMetaInfoClasse");
OV_TEXTE_RESSOURCE(SSansIInterface, "La classe %s n'implémente pas IInterface");

// Stands for nil where a meta-information name is expected. LireMetaInfo compares it before asking
// the catalogue, with case: "nil" would be looked up as an ordinary name.
const QString kNil = QStringLiteral("NIL");
const QString kObjet = QStringLiteral("Objet");
const QString kNomMetaInfo = QStringLiteral("NomMetaInfo");

// The bit of a set member in the set's bytes: the element's lowest value,
// rounded down to a multiple of 8, is bit 0 of byte 0.
int64_t DebutEnsemble(const TInfosType* ensemble) { return ensemble->element->plusBasse / 8 * 8; }

// The position counts from DebutEnsemble, not from the element's lowest value. For elements 10 to
// 20 the start is 8, so 10 is position 2 (byte 0, bit 2) and 17 is position 9 (byte 1, bit 1).
bool BitEnsemble(const void* octets, int64_t position) {
  return (static_cast<const uint8_t*>(octets)[position / 8] >> (position % 8)) & 1u;
}

// The text of a set member: its name, or the number for an integer element.
QString NomMembre(const TInfosType* element, int64_t valeur) {
  if (element->genre == TypeGenre::Enumeration) return element->NomValeur(valeur);
  // Plain decimal digits, which ValeurMembre parses back with toLongLong: the two forms must
  // change together.
  return QString::number(valeur);
}

// The reverse of NomMembre. False covers an unknown name, a text that is not a number and a number
// outside the element's range; the caller must not use valeur then.
bool ValeurMembre(const TInfosType* element, const QString& nom, int64_t& valeur) {
  if (element->genre == TypeGenre::Enumeration) return element->ValeurDeNom(nom, valeur);
  bool ok = false;
  valeur = nom.toLongLong(&ok);
  return ok && valeur >= element->plusBasse && valeur <= element->plusHaute;
}

}  // namespace

// Goes through the formatter's virtual Write, so a concrete formatter that overrides it is also
// reached by code that only holds the adapter.
void TMethodesParametreesCustomFormateur::Write(const void* valeur, uint8_t options, const TInfosType* infos) {
  formateur_->Write(valeur, options, infos);
}

void TMethodesParametreesCustomFormateur::Read(void* destination, uint8_t options, const TInfosType* infos) {
  formateur_->Read(destination, options, infos);
}

TCustomFormateur::TCustomFormateur(QStringConverter::Encoding encodage, QIODevice* flux, bool possedeFlux)
    : TObjetInterfacable(true), adaptateur_(this), possedeFlux_(possedeFlux), flux_(flux), encodage_(encodage) {
  // The memory stream made here has no other owner, so the ownership flag is forced to true
  // whatever the caller passed; the destructor relies on it. A stream given by the caller is not
  // opened here.
  if (!flux_) {
    auto* memoire = new QBuffer;
    memoire->open(QIODevice::ReadWrite);
    flux_ = memoire;
    possedeFlux_ = true;
  }
}

TCustomFormateur::~TCustomFormateur() {
  if (possedeFlux_) delete flux_;
}

bool TCustomFormateur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFormatter>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TCustomFormateur::ErreurLecture() { throw EReadError(SFluxErreurLecture); }

void TCustomFormateur::ErreurEcriture() { throw EWriteError(SFluxErreurEcriture); }

void TCustomFormateur::VerifierNombreLu(int64_t nombre, const TInfosType* /*element*/) {
  // Zero passes. An override must keep refusing negative counts, because the array readers size a
  // QList to the count right after this call.
  if (nombre < 0) throw ERangeError(SErreurVerificationEtendue);
}

int64_t TCustomFormateur::OrdinalAEcrire(const void* valeur, const TInfosType* infos) {
  const int64_t ordinal = LireOrdinal(valeur, infos->ordinal);
  // Both bounds are included. The check comes before NomValeur is asked for a name: with a range
  // of 0 to 3, a stored 7 raises here and no text is written for it.
  if (ordinal < infos->plusBasse || ordinal > infos->plusHaute) throw ERangeError(SFluxErreurEcriture);
  return ordinal;
}

// --- By type description ---

void TCustomFormateur::Write(const void* valeur, uint8_t /*options*/, const TInfosType* infos) {
  // The option byte is not consulted: enumerations and sets go out by name whether or not
  // OptionParNom is set.
  switch (infos->genre) {
    case TypeGenre::Entier:
      // LireOrdinal widens the stored value to 64 bits and the cast brings it back to its storage
      // width, so nothing is lost: an S8 holding -1 reaches EcrireShortInt as -1.
      switch (infos->ordinal) {
        case TypeOrdinal::S8: EcrireShortInt(static_cast<int8_t>(LireOrdinal(valeur, infos->ordinal))); return;
        case TypeOrdinal::U8: EcrireByte(static_cast<uint8_t>(LireOrdinal(valeur, infos->ordinal))); return;
        case TypeOrdinal::S16: EcrireSmallInt(static_cast<int16_t>(LireOrdinal(valeur, infos->ordinal))); return;
        case TypeOrdinal::U16: EcrireWord(static_cast<uint16_t>(LireOrdinal(valeur, infos->ordinal))); return;
        case TypeOrdinal::S32: EcrireInteger(static_cast<int32_t>(LireOrdinal(valeur, infos->ordinal))); return;
        case TypeOrdinal::U32: EcrireCardinal(static_cast<uint32_t>(LireOrdinal(valeur, infos->ordinal))); return;
      }
      return;
    case TypeGenre::Enumeration: EcrireChaine(infos->NomValeur(OrdinalAEcrire(valeur, infos))); return;
    case TypeGenre::Flottant:
      if (infos->flottant == TypeFlottant::Single) {
        float v;
        // Copying the bytes asks nothing of the address's alignment, which reading through a float
        // pointer would.
        std::memcpy(&v, valeur, sizeof v);
        EcrireSingle(v);
      } else if (infos->flottant == TypeFlottant::Double) {
        double v;
        std::memcpy(&v, valeur, sizeof v);
        EcrireDouble(v);
      }
      return;
    case TypeGenre::Ensemble: {
      const TInfosType* element = infos->element;
      const int64_t debut = DebutEnsemble(infos);
      const int64_t bits = int64_t{TailleEnsemble(infos, false)} * 8;
      int32_t nombre = 0;
      // A first pass checks and counts before anything is written: the reader needs the count
      // ahead of the names, and a stray bit raises with the stream untouched. With elements 10 to
      // 20 the start is 8, so a set holding 10 and 17 has positions 2 and 9 and gives 2, "10",
      // "17"; bit 0 would mean 8 and is refused.
      for (int64_t p = 0; p < bits; ++p) {
        if (!BitEnsemble(valeur, p)) continue;
        if (debut + p < element->plusBasse || debut + p > element->plusHaute) throw ERangeError(SFluxErreurEcriture);
        ++nombre;
      }
      EcrireEntier(nombre);
      for (int64_t p = 0; p < bits; ++p)
        if (BitEnsemble(valeur, p)) EcrireChaine(NomMembre(element, debut + p));
      return;
    }
    case TypeGenre::ReferenceClasse: {
      const TDescripteurClasse* classe;
      std::memcpy(&classe, valeur, sizeof classe);
      EcrireClasse(classe);
      return;
    }
    case TypeGenre::Int64: {
      uint64_t v;
      std::memcpy(&v, valeur, sizeof v);
      // The same 64 bits mean different numbers by sign: all bits set goes out as -1 for a signed
      // type and as 18446744073709551615 for an unsigned one.
      if (infos->EstSigne64())
        EcrireInt64(static_cast<int64_t>(v));
      else
        EcrireUInt64(v);
      return;
    }
    // The address must be that of a constructed QString, not of raw characters.
    case TypeGenre::Chaine: EcrireChaine(*static_cast<const QString*>(valeur)); return;
    default: throw Exception(SWriteTypeNonGere, {ClassName(), NomGenre(infos->genre)});
  }
}

void TCustomFormateur::Read(void* destination, uint8_t options, const TInfosType* infos) {
  switch (infos->genre) {
    case TypeGenre::Entier: {
      // 64 bits hold the full range of the six primitives, up to 4294967295 for U32; EcrireOrdinal
      // then stores the value at the type's own width.
      int64_t v = 0;
      switch (infos->ordinal) {
        case TypeOrdinal::S8: v = LireShortInt(); break;
        case TypeOrdinal::U8: v = LireByte(); break;
        case TypeOrdinal::S16: v = LireSmallInt(); break;
        case TypeOrdinal::U16: v = LireWord(); break;
        case TypeOrdinal::S32: v = LireInteger(); break;
        case TypeOrdinal::U32: v = LireCardinal(); break;
      }
      EcrireOrdinal(destination, infos->ordinal, v);
      return;
    }
    case TypeGenre::Enumeration: {
      // The starting value is the tolerant result: it is what gets stored if ValeurDeNom fails and
      // leaves v alone.
      int64_t v = infos->plusBasse;
      // The string is read before the option is looked at, so a tolerated unknown name is still
      // consumed and the next read starts in the right place.
      if (!infos->ValeurDeNom(LireChaine(), v) && !(options & OptionTolerante)) throw ERangeError(SFluxErreurLecture);
      EcrireOrdinal(destination, infos->ordinal, v);
      return;
    }
    case TypeGenre::Flottant:
      if (infos->flottant == TypeFlottant::Single) {
        const float v = LireSingle();
        std::memcpy(destination, &v, sizeof v);
      } else if (infos->flottant == TypeFlottant::Double) {
        const double v = LireDouble();
        std::memcpy(destination, &v, sizeof v);
      }
      return;
    case TypeGenre::Ensemble: {
      const TInfosType* element = infos->element;
      const int64_t debut = DebutEnsemble(infos);
      const int32_t nombre = LireEntier();
      // The members travel as names: a count beyond what is left is refused
      // before the loop, which the tolerant option would otherwise run to the end.
      VerifierNombreLu(nombre, InfosTypeDe<QString>());
      // Members are only ever added below, so bits left in the destination from before would
      // otherwise survive as members.
      std::memset(destination, 0, static_cast<size_t>(TailleEnsemble(infos, true)));
      auto* octets = static_cast<uint8_t*>(destination);
      for (int32_t i = 0; i < nombre; ++i) {
        int64_t v = 0;
        // The name is consumed even when it is then skipped, which keeps the loop in step with the
        // count. A repeated name sets the same bit again and changes nothing.
        if (ValeurMembre(element, LireChaine(), v)) {
          const int64_t p = v - debut;
          // Keeps the byte index at 31 or less. With elements 10 to 20, reading 17 gives p = 17 -
          // 8 = 9, so mask 2 is set in byte 1.
          if (p < 256) octets[p / 8] |= static_cast<uint8_t>(1u << (p % 8));
        } else if (!(options & OptionTolerante)) {
          throw ERangeError(SFluxErreurLecture);
        }
      }
      return;
    }
    case TypeGenre::ReferenceClasse: {
      const TDescripteurClasse* classe = LireClasse();
      std::memcpy(destination, &classe, sizeof classe);
      return;
    }
    case TypeGenre::Int64:
      if (infos->EstSigne64()) {
        const int64_t v = LireInt64();
        std::memcpy(destination, &v, sizeof v);
      } else {
        const uint64_t v = LireUInt64();
        std::memcpy(destination, &v, sizeof v);
      }
      return;
    // Assigns to an existing string: the destination must already hold a constructed QString.
    case TypeGenre::Chaine: *static_cast<QString*>(destination) = LireChaine(); return;
    default: throw Exception(SReadTypeNonGere, {ClassName(), NomGenre(infos->genre)});
  }
}

// --- Meta-information, classes and objects ---

void TCustomFormateur::EcrireMetaInfo(IMetaInfo* metaInfo) {
  const QString nom = metaInfo ? metaInfo->GetNom() : kNil;
  OuvrirElementEcriture(kNomMetaInfo);
  EcrireChaine(nom);
  FermerElementEcriture();
}

// Takes no critical section itself; LireClasse and InstancierObjetLu enter it before calling.
IPtr<IMetaInfo> TCustomFormateur::LireMetaInfo() {
  OuvrirElementLecture(kNomMetaInfo);
  const QString nom = LireChaine();
  FermerElementLecture();
  if (nom == kNil) return nullptr;
  IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(nom);
  if (!metaInfo) throw Exception(SMetaInfosManquantes, {nom});
  return metaInfo;
}

void TCustomFormateur::EcrireClasse(const TDescripteurClasse* classe) {
  // Declared before metaInfo and so destroyed after it: the reference is released while the
  // section is still held. LireClasse and InstancierObjetLu keep the same order.
  TSectionCritiqueMetaInfo section;
  const IPtr<IMetaInfoClasse> metaInfo = TSingletonMetaInfo::GetMetaInfoClasse(classe);
  EcrireMetaInfo(metaInfo.get());
}

const TDescripteurClasse* TCustomFormateur::LireClasse() {
  TSectionCritiqueMetaInfo section;
  const IPtr<IMetaInfo> metaInfo = LireMetaInfo();
  if (!metaInfo) return nullptr;
  const IPtr<IMetaInfoClasse> classe = Interroger<IMetaInfoClasse>(metaInfo);
  if (!classe) throw Exception(SPasUneClasse, {metaInfo->GetNom()});
  return classe->GetClasse();
}

void TCustomFormateur::EcrireObjet(IInterface* objet, TypeClasseFormatSerialisation format) {
  OuvrirElementEcriture(kObjet);
  if (!objet) {
    // A nil object is an element holding only the name "NIL": no content follows and format is not
    // called.
    EcrireMetaInfo(nullptr);
  } else {
    const IPtr<IAvecMetaInfoClasse> avecMetaInfo = Interroger<IAvecMetaInfoClasse>(objet);
    if (!avecMetaInfo) throw Exception(SSansMetaInfoClasse);
    {
      // The inner block ends the section before Serialiser runs, since the content may be long and
      // may itself write objects that enter the section again.
      TSectionCritiqueMetaInfo section;
      const IPtr<IMetaInfoClasse> metaInfo = avecMetaInfo->GetMetaInfoClasse();
      EcrireMetaInfo(metaInfo.get());
    }
    format->Serialiser(objet, this);
  }
  FermerElementEcriture();
}

void TCustomFormateur::EcrireInstance(TObject* objet, TypeClasseFormatSerialisation format) {
  if (!objet) {
    EcrireObjet(nullptr, format);
    return;
  }
  // TObject and IInterface are reached from one another only through the object's real class,
  // hence a dynamic cast, which gives null when the class does not implement the interface.
  auto* interface = dynamic_cast<IInterface*>(objet);
  if (!interface) throw Exception(SSansIInterface, {objet->ClassName()});
  EcrireObjet(interface, format);
}

class TCustomFormateur::TNiveauObjet {
 public:
  explicit TNiveauObjet(int32_t& profondeur) : profondeur_(profondeur) {
    // Tested before the increment: a constructor that throws gets no destructor call, so the
    // counter stays balanced. At 255 one more level is accepted and the counter becomes 256; the
    // next is refused.
    if (profondeur_ >= ProfondeurMaxObjets) ErreurLecture();
    ++profondeur_;
  }
  ~TNiveauObjet() { --profondeur_; }
  // A copy would decrement the counter a second time when destroyed.
  TNiveauObjet(const TNiveauObjet&) = delete;
  TNiveauObjet& operator=(const TNiveauObjet&) = delete;

 private:
  int32_t& profondeur_;
};

// The section is left on return, so the callers read the object's content outside it. Null means
// only that "NIL" was read; a name without entry or factory raises.
TObject* TCustomFormateur::InstancierObjetLu() {
  TSectionCritiqueMetaInfo section;
  const IPtr<IMetaInfo> metaInfo = LireMetaInfo();
  if (!metaInfo) return nullptr;
  const IPtr<IInstanciateur> instanciateur = Interroger<IInstanciateur>(metaInfo);
  if (!instanciateur) throw Exception(SPasDInstanciateur, {metaInfo->GetNom()});
  return instanciateur->Instancier();
}

IPtr<IInterface> TCustomFormateur::LireObjet(TypeClasseFormatSerialisation format) {
  // Taken before the name is read, so a nil object also needs a free level. The destructor gives
  // the level back on an exception too.
  const TNiveauObjet niveau(profondeurObjets_);
  OuvrirElementLecture(kObjet);
  IPtr<IInterface> resultat;
  if (TObject* objet = InstancierObjetLu()) {
    auto* interface = dynamic_cast<IInterface*>(objet);
    if (!interface) {
      // No reference has been taken yet and none can be without the interface, so the object must
      // be freed by hand before raising.
      objet->Free();
      throw Exception(SObjetsInterfacablesSeulement);
    }
    // The reference is taken before Liberer is called, so the object is held from then on, through
    // the reading of its content.
    resultat = interface;
    // The reference returned is the only hold on the object: it goes with it,
    // here too when reading its content fails.
    if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet)) interfacable->Liberer();
    // Objects inside the content come back to this formatter's LireObjet or LireInstance, one
    // level deeper.
    format->Deserialiser(interface, this);
  }
  FermerElementLecture();
  return resultat;
}

TObject* TCustomFormateur::LireInstance(TypeClasseFormatSerialisation format) {
  const TNiveauObjet niveau(profondeurObjets_);
  OuvrirElementLecture(kObjet);
  TObject* objet = InstancierObjetLu();
  if (objet) {
    auto* interface = dynamic_cast<IInterface*>(objet);
    if (!interface) {
      objet->Free();
      throw Exception(SObjetsInterfacablesSeulement);
    }
    // The instance is handed over owned: a class whose objects free
    // themselves (results) would otherwise be freed by the last of the
    // references taken while its content is read.
    if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet))
      interfacable->SetLibererAuDernierRelachement(false);
    // Only a raw pointer holds the object here, so a failure must free it; the bare throw then
    // passes the original exception on unchanged.
    try {
      format->Deserialiser(interface, this);
    } catch (...) {
      objet->Free();
      throw;
    }
  }
  FermerElementLecture();
  return objet;
}

// --- Arrays of integers ---

void TCustomFormateur::EcrireTableauEntiers(const QList<int32_t>& valeurs) {
  EcrireEntier(static_cast<int32_t>(valeurs.size()));
  for (const int32_t v : valeurs) EcrireEntier(v);
}

QList<int32_t> TCustomFormateur::LireTableauEntiers() {
  const int32_t nombre = LireEntier();
  // Must stay between reading the count and sizing the list, so that a refused count allocates
  // nothing. A count of zero gives an empty list.
  VerifierNombreLu(nombre, InfosTypeDe<int32_t>());
  QList<int32_t> valeurs(nombre);
  for (int32_t& v : valeurs) v = LireEntier();
  return valeurs;
}

void TCustomFormateur::EcrireTableauCardinaux(const QList<uint32_t>& valeurs) {
  // The count goes out as a signed integer here too; only the items are unsigned, and
  // LireTableauCardinaux reads them in the same way.
  EcrireEntier(static_cast<int32_t>(valeurs.size()));
  for (const uint32_t v : valeurs) EcrireEntierNonSigne(v);
}

QList<uint32_t> TCustomFormateur::LireTableauCardinaux() {
  const int32_t nombre = LireEntier();
  VerifierNombreLu(nombre, InfosTypeDe<uint32_t>());
  QList<uint32_t> valeurs(nombre);
  for (uint32_t& v : valeurs) v = LireEntierNonSigne();
  return valeurs;
}

void TCustomFormateur::ReserverCapacite(int64_t nombreOctets) {
  // Only capacity changes, not the buffer's size or content: at position 100 with 50 bytes to
  // come, room for 150 is reserved. The cast gives null for other kinds of device, which are left
  // alone.
  if (auto* memoire = qobject_cast<QBuffer*>(GetFlux())) memoire->buffer().reserve(memoire->pos() + nombreOctets);
}

}  // namespace orvane

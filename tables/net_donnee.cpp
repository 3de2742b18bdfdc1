/*
 * Writes and reads a data object in four phases whose errors are gathered into one exception, and
 * handles the rows of a table either directly or enciphered. An enciphered row passes through an
 * inner memory stream and travels as one byte field. To read many rows, DechiffrerLignesSuivantes
 * deciphers a batch ahead and LireLigneSerialisee then takes them one by one, in order and from
 * the same formatter. When a batch does not apply, each row is deciphered alone, so both paths
 * share the inner stream and must leave it ready for the other.
 */
#include "tables/net_donnee.h"

#include "tables/exceptions_net.h"
#include "tables/net_donnee_contrat.h"

#include <array>
#include <cstring>

namespace orvane {

namespace {

// Adds the phase's error to the collecting error, made at the first one.
void Collecter(const IPtr<IErreur>& erreurPhase, IPtr<IErreur>& erreur, const TexteRessource& motif,
               const QString& nom) {
  if (erreurPhase) AjouterResultatDansErreur(erreurPhase.get(), erreur, motif, {nom});
}

}  // namespace

// --- TCustomNetDonnee ---

TCustomNetDonnee::TCustomNetDonnee(bool liberationAuto, TObject* owner, const QString& nom, const TypeVersion& version)
    : TObjetSerialisable(liberationAuto),
      FAbonnesSuppression(TInvocateurMultiple::Creer<IAbonneSuppressionNetDonnee>(geiPoursuivre)),
      FNom(nom),
      FOwner(owner),
      FVersion(version) {
  // The owner outlives its data: its interface is kept without a count.
  if (auto* interface = dynamic_cast<IInterface*>(owner)) FInfosNetBase = Interroger<IInfosNetBase>(interface).get();
}

// Subscribers are told while the base destructor runs: the derived parts are already gone, so they
// can use the object only as a TCustomNetDonnee. An exception leaving a destructor would end the
// program, hence the catch.
TCustomNetDonnee::~TCustomNetDonnee() {
  if (FAbonnesSuppression && FAbonnesSuppression->NombreAbonnes() > 0) {
    try {
      InvocateurDe<IAbonneSuppressionNetDonnee>(FAbonnesSuppression)->SurSuppression(this);
    } catch (...) {
      // A subscriber's failure does not stop the destruction.
    }
  }
}

bool TCustomNetDonnee::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INetEnvoiPartiel>(this, iid, objet) || TObjetSerialisable::GetInterface(iid, objet);
}

void TCustomNetDonnee::SetEnvoiPartiel(bool envoiPartiel) {
  if (envoiPartiel == FEnvoiPartiel) return;
  // Set before the hook runs, so the hook sees the new value; an unchanged value has already
  // returned and calls no hook.
  FEnvoiPartiel = envoiPartiel;
  if (envoiPartiel)
    EnvoiPartielActive();
  else
    EnvoiPartielDesactive();
}

namespace {

using TPhase = IPtr<IErreur> (TCustomNetDonnee::*)(IFormatter*);

// Runs the four phases in order; the errors of those that answer one go
// under the collecting error, made at the first with the motif and the name.
template <class E>
void ExecuterPhases(TCustomNetDonnee* donnee, IFormatter* formateur, const std::array<TPhase, 4>& phases,
                    const TexteRessource& motif) {
  IPtr<IErreur> erreur;
  // An error answered by one phase does not stop the next ones: if the second and fourth fail, a
  // single exception carries both. An exception thrown by a phase does leave at once.
  for (const TPhase phase : phases) Collecter((donnee->*phase)(formateur), erreur, motif, donnee->Nom());
  if (erreur) throw E(erreur);
}

}  // namespace

void TCustomNetDonnee::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  ExecuterPhases<EExceptionSerializationNetDonnee>(
      this, formateur,
      {&TCustomNetDonnee::ControlePreEcriture, &TCustomNetDonnee::EcrireEntete, &TCustomNetDonnee::EcrireContenu,
       &TCustomNetDonnee::ControlePostEcriture},
      SErreurSerialisationNetDonnee);
}

// Base part, header and content come in the same order as in Serialiser; changing one side alone
// would put the reader out of step with the stream.
void TCustomNetDonnee::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  ExecuterPhases<EExceptionDeserializationNetDonnee>(
      this, formateur,
      {&TCustomNetDonnee::ControlePreLecture, &TCustomNetDonnee::LireEntete, &TCustomNetDonnee::LireContenu,
       &TCustomNetDonnee::ControlePostLecture},
      SErreurDeserialisationNetDonnee);
}

// A null answer means success, so a phase left at its default adds nothing to the collecting
// error.
IPtr<IErreur> TCustomNetDonnee::LireEntete(IFormatter*) { return nullptr; }
IPtr<IErreur> TCustomNetDonnee::LireContenu(IFormatter*) { return nullptr; }
IPtr<IErreur> TCustomNetDonnee::ControlePreLecture(IFormatter*) { return nullptr; }
IPtr<IErreur> TCustomNetDonnee::ControlePostLecture(IFormatter*) { return nullptr; }
IPtr<IErreur> TCustomNetDonnee::EcrireEntete(IFormatter*) { return nullptr; }
IPtr<IErreur> TCustomNetDonnee::EcrireContenu(IFormatter*) { return nullptr; }
IPtr<IErreur> TCustomNetDonnee::ControlePreEcriture(IFormatter*) { return nullptr; }
IPtr<IErreur> TCustomNetDonnee::ControlePostEcriture(IFormatter*) { return nullptr; }

// --- TCustomNetTable ---

TCustomNetTable::TCustomNetTable(bool liberationAuto, TObject* owner, const QString& nom, const TypeVersion& version,
                                 const TypeInfosArticle& infosArticle)
    : TCustomNetDonnee(liberationAuto, owner, nom, version), FInfosArticle(infosArticle) {
  if (FInfosArticle.PersistanceChiffree) {
    // Refused at construction because the row methods use the cipher without testing it. The inner
    // stream and its formatter exist only in this mode.
    if (!FInfosArticle.ChiffreurBase) throw Exception(SChiffreurBaseAbsent, {nom});
    FFluxChiffre = new QBuffer();
    FFluxChiffre->open(QIODevice::ReadWrite);
    FFormateurChiffre = Creer<TBinaryFormatter>(QStringConverter::Utf8, FFluxChiffre, true);
  }
}

TCustomNetTable::~TCustomNetTable() {
  if (FDefinitionObtenue && FSerialiseurChamps) FSerialiseurChamps->LibererDefinition(FDefinitionLigne);
}

ISerialiseurChampsXi* TCustomNetTable::SerialiseurChamps() {
  if (!FSerialiseurChamps) FSerialiseurChamps = CreerSerialiseurChamps();
  return FSerialiseurChamps.get();
}

int32_t TCustomNetTable::DefinitionLigne() {
  // A flag rather than the value tells whether the definition was obtained, so any number, 0
  // included, is asked for once and given back by the destructor.
  if (!FDefinitionObtenue) {
    FDefinitionLigne = SerialiseurChamps()->DefinitionLigne(ClassName());
    FDefinitionObtenue = true;
  }
  return FDefinitionLigne;
}

namespace {

// Empties the inner byte stream when it goes out of scope.
struct ViderFlux {
  QBuffer* flux;
  // Runs on an exception too, so a row that fails halfway leaves no bytes to the next one.
  ~ViderFlux() {
    flux->buffer().clear();
    flux->seek(0);
  }
};

}  // namespace

void TCustomNetTable::EcrireLigneSerialisee(IFormatter* formateur) {
  if (!FInfosArticle.PersistanceChiffree) {
    SerialiseurChamps()->EcrireLigne(formateur);
    return;
  }
  const ViderFlux vider{FFluxChiffre};
  // A row taken from a batch stays in the inner stream after its reading. Without this clear, a
  // shorter row written over it would be enciphered with the old tail.
  FFluxChiffre->buffer().clear();
  FFluxChiffre->seek(0);
  SerialiseurChamps()->EcrireLigne(FFormateurChiffre.get());
  formateur->EcrireOctets(
      FInfosArticle.ChiffreurBase->Chiffrer(FFluxChiffre->data(), FInfosArticle.SensibiliteDonnees));
}

void TCustomNetTable::LireLigneSerialisee(IFormatter* formateur) {
  if (!FInfosArticle.PersistanceChiffree) {
    SerialiseurChamps()->LireLigne(formateur);
    return;
  }
  // No ViderFlux on this path: the inner stream stays in use from row to row and is emptied when
  // the batch is forgotten.
  if (PrendreLigneDechiffree(formateur)) {
    SerialiseurChamps()->LireLigne(FFormateurChiffre.get());
    return;
  }
  const ViderFlux vider{FFluxChiffre};
  const QByteArray chiffre = formateur->LireOctets();
  FFluxChiffre->buffer() = FInfosArticle.ChiffreurBase->Dechiffrer(chiffre, 0, FInfosArticle.SensibiliteDonnees);
  FFluxChiffre->seek(0);
  SerialiseurChamps()->LireLigne(FFormateurChiffre.get());
}

bool TCustomNetTable::DechiffrerLignesSuivantes(IFormatter* formateur, std::span<const QByteArrayView> chiffres) {
  OublierLignesDechiffrees(true);
  TLignesDechiffrees& lignes = FLignesDechiffrees;
  const IPtr<IChiffreurBaseSuite> suite = Interroger<IChiffreurBaseSuite>(FInfosArticle.ChiffreurBase);
  lignes.formateur = Interroger<IBinaryFormatter>(formateur);
  // On false the source stays null, so the following rows are deciphered one at a time by
  // LireLigneSerialisee.
  if (!suite || !lignes.formateur || chiffres.empty()) {
    lignes.formateur = nullptr;
    return false;
  }
  lignes.source = formateur;
  // The inner stream is read in place from row to row until forgotten.
  FFormateurChiffre->DiffererPosition();
  lignes.differee = true;
  // The enciphered bytes are kept here, away from the stream.
  qsizetype total = 0;
  for (const QByteArrayView chiffre : chiffres) total += chiffre.size();
  lignes.chiffres.resize(total);
  char* cible = lignes.chiffres.data();
  for (const QByteArrayView chiffre : chiffres) {
    // An empty row is not copied, as memcpy must not get a null pointer even for 0 bytes, but its
    // length is still pushed to keep the row indexes aligned.
    if (!chiffre.isEmpty()) std::memcpy(cible, chiffre.data(), static_cast<size_t>(chiffre.size()));
    cible += chiffre.size();
    lignes.longueurs.push_back(chiffre.size());
  }
  suite->DechiffrerSuite(lignes.chiffres, lignes.longueurs, FInfosArticle.SensibiliteDonnees, lignes.clairs,
                         lignes.longueursClaires);
  return true;
}

void TCustomNetTable::OublierLignesDechiffrees(bool garderTampons) {
  TLignesDechiffrees& lignes = FLignesDechiffrees;
  if (lignes.differee) {
    lignes.differee = false;
    FFormateurChiffre->AppliquerPosition();
    // The inner stream may still point into lignes.clairs without owning the bytes, so it is
    // emptied before that buffer is cleared or refilled. The deferral ends first, leaving the last
    // word on the position to seek(0).
    FFluxChiffre->buffer().clear();
    FFluxChiffre->seek(0);
  }
  lignes.source = nullptr;
  lignes.formateur = nullptr;
  lignes.longueurs.clear();
  lignes.longueursClaires.clear();
  if (garderTampons) {
    lignes.chiffres.resize(0);
  } else {
    lignes.chiffres.clear();
    lignes.clairs.clear();
  }
  lignes.suivante = 0;
  lignes.debut = 0;
}

bool TCustomNetTable::PrendreLigneDechiffree(IFormatter* formateur) {
  TLignesDechiffrees& lignes = FLignesDechiffrees;
  // Another formatter, or a batch used up, ends the batch; with no batch at all, both lengths and
  // index are 0 and the same branch is taken.
  if (formateur != lignes.source || lignes.suivante >= lignes.longueurs.size()) {
    OublierLignesDechiffrees();
    return false;
  }
  const qsizetype longueur = lignes.longueurs[lignes.suivante];
  const qsizetype debut = lignes.debut;
  // A view without a copy, valid as long as lignes.chiffres is not changed.
  const QByteArray chiffre = QByteArray::fromRawData(lignes.chiffres.constData() + debut, longueur);
  // The field must be the bytes deciphered ahead; a reader out of step
  // drops them and reads on alone.
  if (!lignes.formateur->TesterOctets(chiffre)) {
    OublierLignesDechiffrees();
    return false;
  }
  // A clear row starts at the same offset as its enciphered bytes. With enciphered lengths 48 and
  // 32 and a first clear length of 41, the first row reads clear bytes 0 to 40 and moves the
  // offset to 48, where the second begins.
  lignes.debut += longueur;
  // The index moves on before the row is used, so a row whose deciphering throws is not taken
  // again. A negative clear length marks a row the batch could not decipher.
  const qsizetype clair = lignes.longueursClaires[lignes.suivante++];
  if (clair < 0)
    // Deciphered alone, the cipher raises its own error.
    FFluxChiffre->buffer() = FInfosArticle.ChiffreurBase->Dechiffrer(chiffre, 0, FInfosArticle.SensibiliteDonnees);
  else
    FFluxChiffre->buffer() = QByteArray::fromRawData(lignes.clairs.constData() + debut, clair);
  // The buffer was replaced underneath the formatter, which must start again at offset 0 of the
  // new bytes.
  FFormateurChiffre->RelireMemoire(0);
  return true;
}

}  // namespace orvane

/*
 * Gathers a support request and its attachments and turns them into a JSON document. A file
 * attachment is opened only when its content is asked for, whereas a stream is taken into memory
 * when it is added. Before JSONValue is called, each uploaded attachment must have received its
 * identifier through SetIdentifiant, because those without one are left out of the document.
 */
#include "assistance/mail_assistance.h"

#include "foundation/base/exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

// The block by which a stream is copied.
constexpr qsizetype kBlocCopie = qsizetype{1} << 20;

}  // namespace

// Does not touch the disk: a wrong path shows up only when FluxFichier raises, and until then
// Taille gives 0 for a missing file.
std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeAvecChemin(
    const QString& cheminFichier) {
  std::unique_ptr<TPieceJointeAssistance> pj(new TPieceJointeAssistance());
  pj->FCheminFichier = cheminFichier;
  pj->FNomFichier = QFileInfo(cheminFichier).fileName();
  return pj;
}

std::unique_ptr<TPieceJointeAssistance> TPieceJointeAssistance::CreerPieceJointeAvecFlux(
    const QString& nom, std::unique_ptr<QIODevice> flux) {
  std::unique_ptr<TPieceJointeAssistance> pj(new TPieceJointeAssistance());
  pj->FNomFichier = nom;
  pj->FFluxFichier = std::move(flux);
  return pj;
}

// The reference is valid until LibererFlux or the end of the attachment, which owns the stream.
QIODevice& TPieceJointeAssistance::FluxFichier() {
  if (!FFluxFichier) {
    auto fichier = std::make_unique<QFile>(FCheminFichier);
    // An empty path means a stream attachment whose stream was freed; it cannot be opened again.
    // The file is stored only once open, so a failed attempt can be repeated.
    if (FCheminFichier.isEmpty() || !fichier->open(QIODevice::ReadOnly))
      throw Exception(SPieceJointeIllisible, {FNomFichier});
    FFluxFichier = std::move(fichier);
  }
  if (!FFluxFichier->isOpen() && !FFluxFichier->open(QIODevice::ReadOnly))
    throw Exception(SPieceJointeIllisible, {FNomFichier});
  // Rewinds at every call, so a second reading gets the whole content again.
  FFluxFichier->seek(0);
  return *FFluxFichier;
}

int64_t TPieceJointeAssistance::Taille() const {
  if (FFluxFichier) return FFluxFichier->size();
  return QFileInfo(FCheminFichier).size();
}

std::optional<TJSONObject> TPieceJointeAssistance::JSONValue() const {
  if (FIdentifiant.isEmpty()) return std::nullopt;
  TJSONObject json = TJSONObject::object();
  TJSONUtilitaire::SetString(&json, u"Nom"_qs, FNomFichier);
  TJSONUtilitaire::SetString(&json, u"Identifiant"_qs, FIdentifiant);
  return json;
}

// Takes ownership in both cases: a piece refused for its name is destroyed on return.
bool TMailAssistance::Ajouter(std::unique_ptr<TPieceJointeAssistance> pieceJointe) {
  for (const auto& pj : FListePJ)
    if (pj->NomFichier() == pieceJointe->NomFichier()) return false;
  // Added in 64 bits, then capped: 2,000,000,000 plus 500,000,000 is stored as 2,147,483,647
  // instead of wrapping to a negative number.
  const int64_t somme = int64_t{FTailleTotale} + pieceJointe->Taille();
  FTailleTotale = int32_t(std::min<int64_t>(somme, std::numeric_limits<int32_t>::max()));
  FListePJ.push_back(std::move(pieceJointe));
  return true;
}

bool TMailAssistance::AjouterFichier(const QString& cheminFichier) {
  return Ajouter(TPieceJointeAssistance::CreerPieceJointeAvecChemin(cheminFichier));
}

bool TMailAssistance::AjouterFlux(const QString& nom, QIODevice& stream) {
  // Checked before reading, so a refused stream is neither copied nor moved.
  for (const auto& pj : FListePJ)
    if (pj->NomFichier() == nom) return false;
  QByteArray copie;
  // An exact class match, not a cast: a class derived from QBuffer with its own meta-object may
  // read differently and takes the general path.
  auto* memoire = stream.metaObject() == &QBuffer::staticMetaObject ? static_cast<QBuffer*>(&stream) : nullptr;
  if (memoire && memoire->isReadable()) {
    // A memory stream's bytes are shared, not copied: either side that
    // changes them later gets its own. Bytes it does not own are copied.
    copie = memoire->data();
    if (!copie.data_ptr().isMutable()) copie = QByteArray(copie.constData(), copie.size());
    // Leaves the position at the end, as a full read would.
    memoire->seek(memoire->size());
  } else if (stream.isOpen() && stream.seek(0)) {
    // Read straight into the copy, with room for the last read, which finds the end.
    copie.reserve(qsizetype(std::max<qint64>(stream.size(), 0)) + kBlocCopie);
    // Each turn grows the copy by one block, reads, then trims to what arrived. A stream of 2.5
    // MiB gives 1, 1 and 0.5 MiB, then 0, which ends the loop. An error result of -1 also ends it
    // and counts as 0 in the trim.
    for (qint64 lus = 1; lus > 0;) {
      const qsizetype debut = copie.size();
      copie.resize(debut + kBlocCopie);
      lus = stream.read(copie.data() + debut, kBlocCopie);
      copie.resize(debut + qsizetype(std::max<qint64>(lus, 0)));
    }
  }
  auto tampon = std::make_unique<QBuffer>();
  tampon->setData(copie);
  tampon->open(QIODevice::ReadOnly);
  return Ajouter(TPieceJointeAssistance::CreerPieceJointeAvecFlux(nom, std::move(tampon)));
}

TJSONObject TMailAssistance::JSONValue() const {
  TJSONObject json = TJSONObject::object();
  TJSONUtilitaire::SetString(&json, u"AdresseExpediteur"_qs, FExpediteur);
  TJSONUtilitaire::SetString(&json, u"AdresseDestinataire"_qs, FDestinataire);
  TJSONUtilitaire::SetString(&json, u"ClientId"_qs, FClientId);
  TJSONUtilitaire::SetString(&json, u"NomProduit"_qs, FProduit);
  TJSONUtilitaire::SetString(&json, u"Sujet"_qs, FSujet);
  TJSONUtilitaire::SetString(&json, u"Corps"_qs, FDescription);
  TJSONValue pieces = TJSONValue::array();
  for (const auto& pj : FListePJ)
    if (std::optional<TJSONObject> p = pj->JSONValue()) pieces.push_back(std::move(*p));
  // Without any identified attachment the key is absent, not an empty array.
  if (!pieces.empty()) TJSONUtilitaire::AddPair(&json, u"PiecesJointes"_qs, std::move(pieces));
  return json;
}

}  // namespace orvane

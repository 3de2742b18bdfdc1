/*
 * Reads and writes whole texts over Qt devices, choosing the decoder from the byte-order mark. The
 * three stream classes read through LireContenuFlux, which calls LireTexteFlux and then releases
 * the encoding it detected; LireTexteFlux takes all the bytes at once, lets DetecterEncodage
 * measure the mark and decodes what follows. Only TFichierTexte writes whole texts.
 */
#include "foundation/text/flux_texte.h"

#include <limits>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurLectureFlux, "Erreur de lecture du flux");
OV_TEXTE_RESSOURCE(SErreurEcritureFlux, "Erreur d'écriture du flux");
OV_TEXTE_RESSOURCE(SEncodageAbsent, "Aucun encodage n'est donné pour le texte");
OV_TEXTE_RESSOURCE(SImpossibleCreerFichier, "Impossible de créer le fichier \"%s\". %s");
OV_TEXTE_RESSOURCE(SImpossibleOuvrirFichier, "Impossible d'ouvrir le fichier \"%s\". %s");
OV_TEXTE_RESSOURCE(SRessourceIntrouvable, "Ressource %s introuvable");

namespace {

// The sizes are returned as int32_t, so anything larger is refused before the cast.
constexpr qint64 kTailleMaximale = std::numeric_limits<int32_t>::max();

// LireTexteFlux, the detected encoding released unless it is the default.
int32_t LireContenuFlux(QIODevice& flux, QString& contenu, const TEncodage* parDefaut) {
  // Must start as nullptr, because LireTexteFlux releases whatever encoding it finds there.
  const TEncodage* detecte = nullptr;
  const int32_t taille = LireTexteFlux(flux, contenu, parDefaut, detecte);
  // The default belongs to the caller and must outlive this call, so it is never released here.
  if (detecte != parDefaut) LibererEncodage(detecte);
  return taille;
}

}  // namespace

int32_t DetecterEncodage(QByteArrayView tampon, const TEncodage*& encodage, const TEncodage* parDefaut) {
  encodage = nullptr;
  for (const TEncodage* candidat : {TEncodage::UTF8(), TEncodage::Unicode(), TEncodage::BigEndianUnicode()}) {
    const QByteArray marque = candidat->GetPreamble();
    if (tampon.startsWith(marque)) {
      encodage = candidat;
      // The bytes EF BB BF 41 give UTF-8 and 3, which leaves "A" to decode.
      return static_cast<int32_t>(marque.size());
    }
  }
  encodage = parDefaut;
  return 0;
}

void LibererEncodage(const TEncodage*& encodage) {
  if (encodage && !TEncodage::IsStandardEncoding(encodage)) delete encodage;
  encodage = nullptr;
}

int32_t LireTexteFlux(QIODevice& flux, QString& texte, const TEncodage* parDefaut, const TEncodage*& detecte) {
  if (!parDefaut) throw EArgumentException(SEncodageAbsent);
  texte.clear();
  if (!flux.seek(0)) throw EReadError(SErreurLectureFlux);
  const qint64 taille = flux.size();
  if (taille == 0) return 0;
  if (taille < 0 || taille > kTailleMaximale) throw EReadError(SErreurLectureFlux);
  const QByteArray octets = flux.read(taille);
  if (octets.size() != taille) throw EReadError(SErreurLectureFlux);
  // The old encoding is released only once all the bytes are read, so a failed read leaves detecte
  // as it was.
  LibererEncodage(detecte);
  const int32_t marque = DetecterEncodage(octets, detecte, parDefaut);
  texte = detecte->GetString(QByteArrayView(octets).sliced(marque));
  return static_cast<int32_t>(taille);
}

TFichierTexte::TFichierTexte(const QString& nom, QIODevice::OpenMode mode) : QFile(nom) {
  if (open(mode)) return;
  // The mode only selects which exception reports the failure.
  const bool creation = mode.testFlag(QIODevice::Truncate) || mode.testFlag(QIODevice::NewOnly);
  if (creation) throw EFCreateError(SImpossibleCreerFichier, {nom, errorString()});
  throw EFOpenError(SImpossibleOuvrirFichier, {nom, errorString()});
}

int32_t TFichierTexte::LireContenu(QString& contenu, const TEncodage* parDefaut) {
  return LireContenuFlux(*this, contenu, parDefaut);
}

int32_t TFichierTexte::EcrireContenu(const QString& contenu, const TEncodage* encodage) {
  // Checked before the resize, so a missing encoding does not cost the file its content.
  if (!encodage) throw EArgumentException(SEncodageAbsent);
  if (!resize(0) || !seek(0)) throw EWriteError(SErreurEcritureFlux);
  if (contenu.isEmpty()) return 0;
  const QByteArray octets = encodage->GetPreamble() + encodage->GetBytes(contenu);
  if (octets.size() > kTailleMaximale) throw EWriteError(SErreurEcritureFlux);
  // QFile buffers its writes: without the flush, a full disk could go unnoticed until the file is
  // closed.
  if (write(octets) != octets.size() || !flush()) throw EWriteError(SErreurEcritureFlux);
  return static_cast<int32_t>(octets.size());
}

TFluxMemoireTexte::TFluxMemoireTexte(const QByteArray& octets) {
  // Must come before the open, since QBuffer refuses setData while it is open.
  setData(octets);
  open(QIODevice::ReadWrite);
}

int32_t TFluxMemoireTexte::LireContenu(QString& contenu, const TEncodage* parDefaut) {
  return LireContenuFlux(*this, contenu, parDefaut);
}

TRessourceTexte::TRessourceTexte(const QString& nom, const QString& type) : QFile(u":/"_qs + type + u'/' + nom) {
  // An empty name is refused first, as the path would then denote the folder of the type.
  if (nom.isEmpty() || !exists() || !open(QIODevice::ReadOnly)) throw EResNotFound(SRessourceIntrouvable, {nom});
}

int32_t TRessourceTexte::LireContenu(QString& contenu, const TEncodage* parDefaut) {
  return LireContenuFlux(*this, contenu, parDefaut);
}

}  // namespace orvane

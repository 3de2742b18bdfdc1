/*
 * Writes diagnostic lines, numbered, dated and indented as asked, to one stream chosen at
 * construction. Whatever is written goes through TracerChaine, so the active flag and the line
 * counter are handled in one place. File and memory are told apart only to flush or to empty them,
 * and TTraceurTexte just moves the indentation around the writes.
 */
#include "foundation/systeme/traces.h"

#include "foundation/values/format_date_time.h"
#include "foundation/systeme/horloge_traces.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"

#include <QBuffer>
#include <QFile>

namespace orvane {

namespace {

constexpr char kMarqueUtf8[] = "\xEF\xBB\xBF";

std::unique_ptr<QIODevice> OuvrirFlux(const QString& nomFichier) {
  plateforme::TypeHandleSysteme descripteur;
  if (!nomFichier.isEmpty() && plateforme::OuvrirFichierEcritureExclusive(nomFichier, true, descripteur.Recevoir())) {
    auto fichier = std::make_unique<QFile>();
    // Once open, the file closes the descriptor.
    if (fichier->open(descripteur.Get(), QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
      (void)descripteur.Abandonner();
      // A failed seek destroys the file, which closes the descriptor, and falls through to memory.
      if (fichier->seek(fichier->size())) return fichier;
    }
  }
  auto memoire = std::make_unique<QBuffer>();
  memoire->open(QIODevice::ReadWrite);
  return memoire;
}

}  // namespace

TCustomTraceur::TCustomTraceur(const QString& nomFichier) : FStream(OuvrirFlux(nomFichier)) {}

TCustomTraceur::~TCustomTraceur() = default;

void TCustomTraceur::SetIndentation(int32_t indentation) { FIndentation = indentation < 0 ? 0 : indentation; }

void TCustomTraceur::SetTailleIndent(int32_t taille) { FTailleIndent = taille < 1 ? 1 : taille > 8 ? 8 : taille; }

QString TCustomTraceur::TracerDebutParagraphe(const QString&, const QString& nomParagraphe) {
  return TracerChaine(nomParagraphe);
}

QString TCustomTraceur::TracerChaine(const QString& chaine) {
  if (!FActif || chaine.isEmpty()) return QString();
  // Counts even with numbering off, and Effacer does not reset it.
  ++FLigneCourante;
  QString ligne;
  if (FAvecNumerosDeLigne) ligne += Format(u"[ %5d ] ", {FLigneCourante});
  if (FAvecDateEtHeure)
    ligne += FormatDateTime(u"dd/mm/yy hh:nn:ss", MaintenantTraces(), ReglagesRegionauxCourants()) + u" | "_qs;
  if (FIndentation != 0) {
    // With indentation 1 and size 2, "a\r\nb" is written as two lines, each after two spaces.
    const QString indentation(FIndentation * FTailleIndent, u' ');
    QString texte = chaine;
    texte.replace(u"\r\n"_qs, u"\r\n"_qs + indentation);
    ligne += indentation + texte + u"\r\n"_qs;
  } else {
    ligne += chaine + u"\r\n"_qs;
  }
  QByteArray octets = ligne.toUtf8();
  // Only the bytes get the mark; the line returned and handed to the handler does not.
  if (FStream->pos() == 0) octets.prepend(kMarqueUtf8);
  FStream->write(octets);
  // Pushes the line out of Qt's buffer at once, so that it does not wait there for later ones.
  if (auto* fichier = qobject_cast<QFile*>(FStream.get())) fichier->flush();
  if (FOnTraceChangeEvent) FOnTraceChangeEvent(this, ligne);
  return ligne;
}

QString TCustomTraceur::TracerChaine(const QString& motif, ArgumentsFormat arguments) {
  return TracerChaine(Format(motif, arguments));
}

QString TCustomTraceur::TracerFinParagraphe(const QString&) { return QString(); }

QString TCustomTraceur::TracerAttribut(const QString& nomAttribut, const QString& valeur) {
  return TracerChaine(nomAttribut + u" = "_qs + valeur);
}

void TCustomTraceur::Effacer() {
  if (auto* fichier = qobject_cast<QFile*>(FStream.get())) {
    fichier->resize(0);
  } else if (auto* memoire = qobject_cast<QBuffer*>(FStream.get())) {
    memoire->buffer().clear();
  }
  // TracerChaine looks at the position, which must be back at 0 for the mark to be written again.
  FStream->seek(0);
}

QString TTraceurTexte::TracerDebutParagraphe(const QString& typeParagraphe, const QString& nomParagraphe) {
  const QString ligne = TCustomTraceur::TracerDebutParagraphe(typeParagraphe, nomParagraphe);
  // Raised after the name is written, so the heading keeps the outer indentation; it rises on an
  // inactive tracer too, which keeps beginnings and ends paired.
  SetIndentation(Indentation() + 1);
  return ligne;
}

QString TTraceurTexte::TracerFinParagraphe(const QString& typeParagraphe) {
  SetIndentation(Indentation() - 1);
  return TCustomTraceur::TracerFinParagraphe(typeParagraphe);
}

}  // namespace orvane

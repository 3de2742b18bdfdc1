// Tracers: an object that writes lines of diagnostic text to one stream (a
// file kept open, or memory when no file is named or it cannot be opened),
// optionally numbered, dated and indented by paragraphs. The e-mail
// connection tests write their logs with it.
//
//   TTraceurTexte t(RepertoireTemporaire() + u"TestParametresSmtp.log"_qs);
//   t.SetAvecNumerosDeLigne(true);
//   t.TracerDebutParagraphe(u"SMTP"_qs, u"Connexion"_qs);   // "[     1 ] Connexion\r\n"
//   t.TracerChaine(u"EHLO"_qs);                              // "[     2 ]   EHLO\r\n"
//
// Lines are UTF-8 ending in CR LF; a stream written from its start begins
// with the UTF-8 byte-order mark. The file is opened with writes denied to
// other openers for the tracer's whole life. Nothing raises for a file
// problem. Not thread-safe: one thread at a time.
#pragma once

#include "foundation/base/format.h"
#include "foundation/base/objet.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace orvane {

class TCustomTraceur;

// Called with the tracer and the line just written.
using TOnTraceChangeEvent = std::function<void(TCustomTraceur*, const QString&)>;

class TCustomTraceur : public TObject {
 public:
  // Opens the file (created when missing, positioned at its end), or a
  // memory stream when nomFichier is empty or the file cannot be opened.
  explicit TCustomTraceur(const QString& nomFichier);
  ~TCustomTraceur() override;

  // Writes the paragraph's name as a line; the line written, or empty.
  virtual QString TracerDebutParagraphe(const QString& typeParagraphe, const QString& nomParagraphe);
  // Writes one line when the tracer is active and the text is not empty:
  // "[ %5d ] " with line numbers, "dd/mm/yy hh:nn:ss | " with the date, the
  // indentation before the text and after each of its CR LF, then CR LF.
  // Answers the line written (empty when nothing was).
  virtual QString TracerChaine(const QString& chaine);
  // The pattern formatted with the arguments, then written.
  virtual QString TracerChaine(const QString& motif, ArgumentsFormat arguments);
  // Writes nothing here.
  virtual QString TracerFinParagraphe(const QString& typeParagraphe);
  // Writes "<nom> = <valeur>".
  virtual QString TracerAttribut(const QString& nomAttribut, const QString& valeur);

  // Empties the stream: the next line starts again with the byte-order mark.
  void Effacer();

  bool Actif() const { return FActif; }
  void SetActif(bool actif) { FActif = actif; }
  int32_t Indentation() const { return FIndentation; }
  // A negative value becomes 0.
  void SetIndentation(int32_t indentation);
  int32_t TailleIndent() const { return FTailleIndent; }
  // Kept within 1 to 8.
  void SetTailleIndent(int32_t taille);
  // The stream written to, owned by the tracer.
  QIODevice* Stream() const { return FStream.get(); }
  bool AvecNumerosDeLigne() const { return FAvecNumerosDeLigne; }
  void SetAvecNumerosDeLigne(bool avec) { FAvecNumerosDeLigne = avec; }
  bool AvecDateEtHeure() const { return FAvecDateEtHeure; }
  void SetAvecDateEtHeure(bool avec) { FAvecDateEtHeure = avec; }
  const TOnTraceChangeEvent& OnTraceChangeEvent() const { return FOnTraceChangeEvent; }
  void SetOnTraceChangeEvent(TOnTraceChangeEvent gestionnaire) { FOnTraceChangeEvent = std::move(gestionnaire); }
  // The number of lines written so far.
  int32_t LigneCourante() const { return FLigneCourante; }

 private:
  bool FActif = true;
  int32_t FIndentation = 0;
  int32_t FTailleIndent = 2;
  std::unique_ptr<QIODevice> FStream;
  int32_t FLigneCourante = 0;
  bool FAvecNumerosDeLigne = false;
  bool FAvecDateEtHeure = false;
  TOnTraceChangeEvent FOnTraceChangeEvent;
};

// Indents what lies between the beginning and the end of a paragraph.
class TTraceurTexte : public TCustomTraceur {
 public:
  using TCustomTraceur::TCustomTraceur;

  // Writes the name, then raises the indentation by one.
  QString TracerDebutParagraphe(const QString& typeParagraphe, const QString& nomParagraphe) override;
  // Lowers the indentation by one (not below 0); writes nothing.
  QString TracerFinParagraphe(const QString& typeParagraphe) override;
};

}  // namespace orvane

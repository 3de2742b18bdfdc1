/*
 * Builds trees of results, carries them in exceptions, writes and reads them through a formatter,
 * and turns them into text. Checking code hands its results to the helper functions, which create
 * the gathering error at the first non-null result and append later ones to it. That error can
 * then produce an exception that shares the tree. Text building and recursive listing both rest on
 * the same depth-first walk. Writing and reading must handle the inherited part, the fields and
 * their order identically.
 */
#include "serialisation/metadata/resultat.h"

#include "serialisation/metadata/formateur.h"

#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SDetail, "Détail :");

namespace {

// Adds each child before going down into it. For a node with children A and B, where A has a child
// A1, the list becomes A, A1, B. The walk stops at nodes without sub-results, so a node must not
// be among its own descendants.
void AjouterDescendants(IResultat* resultat, IResultats& descendants) {
  for (const IPtr<IResultat>& enfant : resultat->GetResultats()) {
    descendants.append(enfant);
    AjouterDescendants(enfant.get(), descendants);
  }
}

// Appends the result to erreur, made first with the message when nil; the
// message is built only then.
template <class FaireMessage>
void AjouterDansErreurParesseuse(IResultat* resultat, IPtr<IErreur>& erreur, FaireMessage faireMessage) {
  // The null test comes before the creation, so a null result leaves erreur nil and the caller's
  // final test still means that no problem was found.
  if (!resultat) return;
  if (!erreur) erreur = Creer<TErreur>(faireMessage());
  erreur->AjouterResultat(resultat);
}

}  // namespace

// Results always free themselves with their last reference, those built by a
// reader's factory included.
TResultat::TResultat(bool /*liberationAuto*/) : TObjetSerialisable(true) {}

QString TResultat::GetTexte() { return QString(); }

bool TResultat::EstErreur() { return false; }

bool TResultat::AffichageAutonome() { return false; }

bool TResultat::EstAnnulation() { return false; }

int32_t TResultat::GetNombreResultats() { return static_cast<int32_t>(resultats_.size()); }

// The list is returned by value: changing it does not change this node, though its entries refer
// to the same sub-results.
IResultats TResultat::GetResultats() { return resultats_; }

IResultats TResultat::GetResultatsRecursifs() {
  IResultats descendants;
  AjouterDescendants(this, descendants);
  return descendants;
}

// The virtual EstAnnulation picks the exception class, so TErreurAnnulation gets
// EResultatAnnulation without overriding this method. The exception takes a counted reference to
// this node and keeps the tree alive while it travels.
std::unique_ptr<EResultat> TResultat::CreerException() {
  if (EstAnnulation()) return std::make_unique<EResultatAnnulation>(this);
  return std::make_unique<EResultat>(this);
}

// No check is made for duplicates: a node added twice is counted, listed and written twice.
void TResultat::AjouterResultat(IResultat* resultat) {
  if (resultat) resultats_.append(IPtr<IResultat>(resultat));
}

void TResultat::AjouterDansResultat(IResultat* parent) {
  if (parent) parent->AjouterResultat(this);
}

void TResultat::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  formateur->EcrireInteger(static_cast<int32_t>(resultats_.size()));
  for (const IPtr<IResultat>& resultat : resultats_) formateur->EcrireObjet(resultat.get(), format);
}

void TResultat::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  // No room is made from the count: a count larger than the data fails at the
  // first object missing.
  const int32_t nombre = formateur->LireInteger();
  for (int32_t i = 0; i < nombre; ++i) {
    const IPtr<IInterface> objet = formateur->LireObjet(format);
    // An object of another kind is still read in full, which keeps the formatter in step, but is
    // then dropped. With a count of 3 and one such object, the node ends up with 2 sub-results.
    if (IPtr<IResultat> resultat = Interroger<IResultat>(objet)) resultats_.append(std::move(resultat));
  }
}

bool TResultat::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IResultat>(this, iid, objet) || TObjetSerialisable::GetInterface(iid, objet);
}

TErreur_::TErreur_(bool liberationAuto) : TResultat(liberationAuto) {}

bool TErreur_::EstErreur() { return true; }

// The message serves only when erreur is nil. Once an error exists, later calls append to it and
// their message is ignored.
void TErreur_::AjouterDansErreur(IPtr<IErreur>& erreur, const QString& message) {
  if (!erreur) erreur = Creer<TErreur>(message);
  erreur->AjouterResultat(this);
}

bool TErreur_::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IErreur>(this, iid, objet) || TResultat::GetInterface(iid, objet);
}

TErreur::TErreur(bool liberationAuto) : TErreur_(liberationAuto) {}

TErreur::TErreur(const QString& message) : TErreur_(true), message_(message) {}

QString TErreur::GetTexte() { return message_; }

void TErreur::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur_::Serialiser(formateur, format);
  formateur->EcrireChaine(message_);
}

// The inherited call must come first: it consumes the count and the sub-results, which were
// written ahead of the message.
void TErreur::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TErreur_::Deserialiser(formateur, format);
  message_ = formateur->LireChaine();
}

bool TErreurAnnulation::EstAnnulation() { return true; }

// The parameter has been moved from by the time the body runs, so the member is what gets tested
// and read.
EResultat::EResultat(IPtr<IResultat> resultat) : resultat_(std::move(resultat)) {
  if (resultat_) SetMessage(resultat_->GetTexte());
}

void EResultat::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireObjet(resultat_.get(), format);
}

void EResultat::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  // The text is taken again from the result just read, so message and result agree whenever there
  // is a result.
  resultat_ = Interroger<IResultat>(formateur->LireObjet(format));
  if (resultat_) SetMessage(resultat_->GetTexte());
}

bool EResultat::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IExceptionAvecResultat>(this, iid, objet) ||
         EExceptionSerialisable::GetInterface(iid, objet);
}

void AjouterObjetDansErreur(IInterface* objet, IPtr<IErreur>& erreur, const QString& message) {
  // Queried before the error is made: a failed query leaves erreur as it was.
  const IPtr<IResultat> resultat = As<IResultat>(objet);
  // The lambda captures by reference, which holds because it runs, if at all, before this call
  // returns.
  AjouterDansErreurParesseuse(resultat.get(), erreur, [&] { return message; });
}

void AjouterObjetResultatDansErreur(IInterface* objet, IPtr<IErreur>& erreur, const QString& motif,
                                    ArgumentsFormat arguments) {
  const IPtr<IResultat> resultat = As<IResultat>(objet);
  // Formatting is put off into the lambda, so a null object or an erreur that already exists costs
  // no formatting.
  AjouterDansErreurParesseuse(resultat.get(), erreur, [&] { return Format(motif, arguments); });
}

void AjouterObjetResultatDansErreur(IInterface* objet, IPtr<IErreur>& erreur, const TexteRessource& motif,
                                    ArgumentsFormat arguments) {
  const IPtr<IResultat> resultat = As<IResultat>(objet);
  AjouterDansErreurParesseuse(resultat.get(), erreur, [&] { return Format(motif, arguments); });
}

void AjouterResultatDansErreur(IResultat* resultat, IPtr<IErreur>& erreur, const QString& motif,
                               ArgumentsFormat arguments) {
  AjouterDansErreurParesseuse(resultat, erreur, [&] { return Format(motif, arguments); });
}

void AjouterResultatDansErreur(IResultat* resultat, IPtr<IErreur>& erreur, const TexteRessource& motif,
                               ArgumentsFormat arguments) {
  AjouterDansErreurParesseuse(resultat, erreur, [&] { return Format(motif, arguments); });
}

QString TexteCompletResultat(IResultat* resultat, uint32_t options) {
  if (!resultat) return QString();
  QString texte = resultat->GetTexte();
  // The tree is flattened here, so the text does not show depth: a child A1 of A reads as the
  // detail following A.
  const IResultats details = resultat->GetResultatsRecursifs();
  if (details.isEmpty()) return texte;
  const bool surUneLigne = (options & otrSurUneLigne) != 0;
  texte += surUneLigne ? QStringLiteral(" (") : QStringLiteral("\r\n\r\n");
  texte += SDetail.Charger();
  texte += surUneLigne ? QStringLiteral(" ") : QStringLiteral("\r\n");
  for (qsizetype i = 0; i < details.size(); ++i) {
    // On several lines each detail is preceded by a line break, the first included, which leaves a
    // blank line under the heading. On one line the dash goes only between details: two details a
    // and b give "a - b" inside the parentheses.
    if (!surUneLigne)
      texte += QStringLiteral("\r\n");
    else if (i > 0)
      texte += QStringLiteral(" - ");
    texte += details.at(i)->GetTexte();
  }
  if (surUneLigne) texte += QStringLiteral(")");
  return texte;
}

QString TexteResultatAvecEntetes(IResultat* resultat, bool avecEntetes, const QString& separateur) {
  if (!resultat) return QString();
  QString texte = resultat->GetTexte();
  for (const IPtr<IResultat>& detail : resultat->GetResultatsRecursifs()) {
    // The separator precedes each detail, so it also stands between the main text and the first
    // one. With ", " as separator, a text T and details a and b give "T, a, b" when no headings
    // are asked for.
    texte += separateur;
    if (avecEntetes) {
      if (IPtr<IResultatAvecEntete> entete = Interroger<IResultatAvecEntete>(detail))
        texte += entete->GetEntete() + QStringLiteral("\r\n");
    }
    texte += detail->GetTexte();
  }
  return texte;
}

void DeclarerMetaInfosResultats() {
  // Base classes are declared ahead of the classes derived from them.
  TResultat::DeclarerMetaInfoClasse();
  TErreur_::DeclarerMetaInfoClasse();
  TErreur::DeclarerMetaInfoClasse();
  TErreurAnnulation::DeclarerMetaInfoClasse();
  EResultat::DeclarerMetaInfoClasse();
  EResultatAnnulation::DeclarerMetaInfoClasse();
}

}  // namespace orvane

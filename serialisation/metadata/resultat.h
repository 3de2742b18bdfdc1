// Results and errors: operations report how they went with a tree of result
// nodes, each with a text, where an error node carries a message and collects
// the sub-results that explain it. Results are serialisable objects (servers
// return them from service calls); a result turns into an exception,
// EResultat, that carries it across the client-server link and is raised
// again on the other side with the same text and tree.
//
//   IPtr<IErreur> erreur;
//   for (const Article& a : articles)
//     AjouterResultatDansErreur(Verifier(a).get(), erreur, SArticlesIncorrects, {nom});
//   if (erreur) erreur->CreerException()->Relever();
//
// Every result object frees itself with its last reference, those built by a
// reader included. A tree is built by one thread; nodes are never removed.
#pragma once

#include "foundation/base/format.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

namespace orvane {

class IFormatter;
class IResultat;
class IErreur;
class EResultat;

// Sub-results, in order of addition.
using IResultats = QList<IPtr<IResultat>>;

class IResultat : public virtual IInterface {
 public:
  OV_INTERFACE(IResultat, IInterface, "{AC15BF1D-9D54-4066-8558-52E28EF62EC8}")
  // The node's own text.
  virtual QString GetTexte() = 0;
  virtual bool EstErreur() = 0;
  // Lets the result show itself; answers whether it did (false for the
  // plain results and errors, which the message routines show).
  virtual bool AffichageAutonome() = 0;
  // The node stands for a cancellation by the user.
  virtual bool EstAnnulation() = 0;
  virtual int32_t GetNombreResultats() = 0;
  // The direct sub-results.
  virtual IResultats GetResultats() = 0;
  // Every descendant, depth first: each direct sub-result immediately
  // followed by its own descendants.
  virtual IResultats GetResultatsRecursifs() = 0;
  // A new exception carrying this result, for the caller to raise:
  // EResultatAnnulation for a cancellation, else EResultat.
  virtual std::unique_ptr<EResultat> CreerException() = 0;
  // Appends a sub-result; nil is ignored.
  virtual void AjouterResultat(IResultat* resultat) = 0;
  // Appends this node to the parent's sub-results; a nil parent is ignored.
  virtual void AjouterDansResultat(IResultat* parent) = 0;
};

class IErreur : public virtual IResultat {
 public:
  OV_INTERFACE(IErreur, IResultat, "{7EDE7C0D-59E9-48A2-9F86-DB5750D81117}")
  // Appends this node to erreur, first made a new TErreur with the message when nil.
  virtual void AjouterDansErreur(IPtr<IErreur>& erreur, const QString& message) = 0;
};

// Answered by the exceptions that carry a result.
class IExceptionAvecResultat : public virtual IInterface {
 public:
  OV_INTERFACE(IExceptionAvecResultat, IInterface, "{C275F90D-68F5-418E-82DF-A3280560C496}")
  virtual IPtr<IResultat> GetResultat() = 0;
};

// Answered by results that have a heading of their own (TexteResultatAvecEntetes).
class IResultatAvecEntete : public virtual IInterface {
 public:
  OV_INTERFACE(IResultatAvecEntete, IInterface, "{1EAFF3FC-B25F-42B0-81AA-AFA9D7773B01}")
  virtual QString GetEntete() = 0;
};

// A result without text: the node that gathers sub-results. Always
// self-freeing, whatever flag its constructor is given.
class TResultat : public TObjetSerialisable, public virtual IResultat {
  OV_CLASSE_SERIALISABLE(TResultat, TObjetSerialisable, "TRESULTAT")
  explicit TResultat(bool liberationAuto = true);

  QString GetTexte() override;
  bool EstErreur() override;
  bool AffichageAutonome() override;
  bool EstAnnulation() override;
  int32_t GetNombreResultats() override;
  IResultats GetResultats() override;
  IResultats GetResultatsRecursifs() override;
  std::unique_ptr<EResultat> CreerException() override;
  void AjouterResultat(IResultat* resultat) override;
  void AjouterDansResultat(IResultat* parent) override;

  // The number of sub-results (signed 32-bit), then each as an object.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Reads the count, then that many objects, keeping those that answer
  // IResultat; a count of zero or less reads nothing more.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IResultats resultats_;
};

// An error without message.
class TErreur_ : public TResultat, public IErreur {
  OV_CLASSE_SERIALISABLE(TErreur_, TResultat, "TERREUR_")
  explicit TErreur_(bool liberationAuto = true);

  bool EstErreur() override;
  void AjouterDansErreur(IPtr<IErreur>& erreur, const QString& message) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// An error with its message, which is its text.
class TErreur : public TErreur_ {
  OV_CLASSE_SERIALISABLE(TErreur, TErreur_, "TERREUR")
  explicit TErreur(bool liberationAuto = true);
  // An error with that message and no sub-results.
  explicit TErreur(const QString& message);
  // A text pointer would otherwise be taken as the flag.
  template <class C>
  explicit TErreur(const C*) = delete;

  QString GetTexte() override;

  // The result's part, then the message.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  QString message_;
};

// The error of an operation cancelled by the user.
class TErreurAnnulation : public TErreur {
  OV_CLASSE_SERIALISABLE(TErreurAnnulation, TErreur, "TERREURANNULATION")
  explicit TErreurAnnulation(bool liberationAuto = true) : TErreur(liberationAuto) {}
  explicit TErreurAnnulation(const QString& message) : TErreur(message) {}
  template <class C>
  explicit TErreurAnnulation(const C*) = delete;

  bool EstAnnulation() override;
};

// The exception that carries a result; its message is the result's text.
class EResultat : public EExceptionSerialisable, public IExceptionAvecResultat {
  OV_EXCEPTION_SERIALISABLE(EResultat, EExceptionSerialisable, "ERESULTAT")
  // Keeps the result and takes its text as the message; nil gives an empty message.
  explicit EResultat(IPtr<IResultat> resultat = nullptr);

  IPtr<IResultat> GetResultat() override { return resultat_; }
  const IPtr<IResultat>& Resultat() const { return resultat_; }

  // The message, then the result as an object (nil allowed).
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The message, then the object: when it answers IResultat it becomes the
  // result and its text the message; otherwise the result is nil and the
  // message read stays.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // Replaces the result and leaves the message as it is (for a subclass
  // whose message is its own).
  void AffecterResultat(IPtr<IResultat> resultat) { resultat_ = std::move(resultat); }

 private:
  IPtr<IResultat> resultat_;
};

// Marks a cancellation.
class EResultatAnnulation : public EResultat {
  OV_EXCEPTION_SERIALISABLE(EResultatAnnulation, EResultat, "ERESULTATANNULATION")
  using EResultat::EResultat;
};

// The lazy errors: a checking routine visits several items and creates the
// error only at the first problem; the caller tests erreur for nil at the end.

// Nothing for a nil object; otherwise erreur, made a TErreur with the message
// when nil, gets the object as a sub-result. An object that does not answer
// IResultat raises EIntfCastError "Interface non supportée".
void AjouterObjetDansErreur(IInterface* objet, IPtr<IErreur>& erreur, const QString& message);
// The same, the message being the pattern formatted with the arguments, only
// when the error is created.
void AjouterObjetResultatDansErreur(IInterface* objet, IPtr<IErreur>& erreur, const QString& motif,
                                    ArgumentsFormat arguments);
void AjouterObjetResultatDansErreur(IInterface* objet, IPtr<IErreur>& erreur, const TexteRessource& motif,
                                    ArgumentsFormat arguments);
// The same for a result.
void AjouterResultatDansErreur(IResultat* resultat, IPtr<IErreur>& erreur, const QString& motif,
                               ArgumentsFormat arguments);
void AjouterResultatDansErreur(IResultat* resultat, IPtr<IErreur>& erreur, const TexteRessource& motif,
                               ArgumentsFormat arguments);

// Options of TexteCompletResultat.
inline constexpr uint32_t otrSurUneLigne = 1;

// The result's text with its details, every descendant in depth-first order:
//   on one line:     "texte (Détail : premier - second)"
//   on several lines "texte\r\n\r\nDétail :\r\n\r\npremier\r\nsecond"
// A result without descendants gives its text alone; nil gives "".
QString TexteCompletResultat(IResultat* resultat, uint32_t options = 0);

// The result's text, then for every descendant the separator, its heading and
// "\r\n" when headings are asked for and it has one (IResultatAvecEntete),
// then its text. Nil gives "".
QString TexteResultatAvecEntetes(IResultat* resultat, bool avecEntetes, const QString& separateur);

// Declares the meta-information of TResultat, TErreur_, TErreur,
// TErreurAnnulation, EResultat and EResultatAnnulation, with their factories.
// Called at start-up, before any result is read.
void DeclarerMetaInfosResultats();

}  // namespace orvane

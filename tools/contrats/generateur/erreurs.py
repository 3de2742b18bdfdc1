"""The one error of the generator: a mistake in a contract, with its place."""


class ErreurContrat(Exception):
    """A mistake in a contract: the file (path from the project root), the line and the text."""

    def __init__(self, fichier: str, ligne: int, message: str):
        super().__init__(f"{fichier}:{ligne}: {message}")
        self.fichier = fichier
        self.ligne = ligne
        self.texte = message

"""A node's role by one name on every AT-SPI release the tests meet: at-spi2-core 2.56
(Debian 13) names some roles anew ("button" for 2.46's "push button"); the scripts use the
older names."""

OLD_NAMES = {"button": "push button"}


def role_of(node):
    role = node.getRoleName()
    return OLD_NAMES.get(role, role)

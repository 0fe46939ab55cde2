UPDATE cuenta SET saldo = 10.05 WHERE codigo = '1';
